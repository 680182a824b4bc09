#pragma once

#include <cstddef>
#include <vector>

/// Describes the sources and targets of a `ModulationMatrix`. It must be complete before the matrix is built.
struct ModulationLayout {
    /// Stands for no slot, source, target or class.
    static constexpr int none = -1;
    static constexpr int numTargetClasses = 21;

    struct Source {
        /// The kind of signal, which decides how a target class scales it.
        int group = 0;
        /// The targets that the signal is computed from.
        std::vector<int> dependencies;

        void addIndex(int target) { dependencies.push_back(target); }
    };

    /// What a class of targets has in common: a range, and factors that turn each kind of source into its units.
    struct Target {
        struct Scale {
            int sourceGroup;
            float factor;
        };

        float minValue = 0;
        float maxValue = 1;
        /// The factor for source groups that `scales` does not list.
        float width = 1;
        /// What the automatic ramp measures a jump against; 0 for the range.
        float rampRange = 0;
        /// The period of a cyclic value; 0 for none.
        float wrapPeriod = 0;
        /// A signal input: the plain sum of its slots, without base value or limits.
        bool audioRate = false;
        /// Reads its sources from the second bank.
        bool secondBank = false;
        std::vector<Scale> scales;

        void addScale(int sourceGroup, float factor) { scales.push_back({sourceGroup, factor}); }
        float scaleFor(int sourceGroup) const;
    };

    /// The slots' levels are the last targets: that of slot s is `firstLevelTarget + s`.
    int firstLevelTarget = 0;
    int numSlots = 0;
    /// How many producers each source has.
    int sourceBanks = 1;
    int numTargets = 0;
    std::vector<Source> sources;
    std::vector<Target> targetClasses;
    /// The class number of each target, or `none`.
    std::vector<int> targetClassTable;

    void resizeSources(int count) { sources.resize(static_cast<std::size_t>(count)); }
    /// Makes `count` targets, at first without a class, and the classes to map them to.
    void resizeTargets(int count);
    void mapTarget(int target, int targetClass) { targetClassTable.at(static_cast<std::size_t>(target)) = targetClass; }

    int getNumSources() const { return static_cast<int>(sources.size()); }
    Source& getSource(int source) { return sources[static_cast<std::size_t>(source)]; }
    const Source& getSource(int source) const { return sources[static_cast<std::size_t>(source)]; }
    Target& getTarget(int targetClass) { return targetClasses.at(static_cast<std::size_t>(targetClass)); }

    int classNumberOf(int target) const { return targetClassTable[static_cast<std::size_t>(target)]; }
    /// Null for a target without a class.
    const Target* classOf(int target) const;
};
