#pragma once

#include "dsp/wave/AlignedBuffer.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/SlotSum.h"
#include "framework/modulation/producers/TargetProducer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// Where slots are summed, either for all voices or for one: it knows the producer of each source and of each
/// slot's level there.
///
/// No more targets can have slots than there are slots, so the buffers belong to the slots: a target is summed in
/// that of its first one. They share one allocation, whose pages take memory only once a sum has been written there.
///
/// What a slot reads is looked up once for as long as the matrix does not change, and a level at rest is not pulled
/// again until then: in short blocks, finding and pulling cost more than the sum.
class ModulationMatrix::Scope {
public:
    using Signal = TargetProducer::Signal;

    explicit Scope(ModulationMatrix& matrix);

    void setSource(int source, int bank, wave::Producer* producer);
    void copySourcesFrom(const Scope& other) {
        sources = other.sources;
        std::ranges::fill(readings, Reading{});
    }
    bool hasSource(int source) const { return sources[static_cast<std::size_t>(source)].producer != nullptr; }
    void setLevel(int slot, TargetProducer& producer) { levels[static_cast<std::size_t>(slot)] = &producer; }

    /// Adds to `start` the target's slots that are in `state`. The sum is limited to the target's bounds when it
    /// is the last one, unless the target is a signal input.
    Signal addSlots(const Signal& start, const Target& target, Slot::State state, int numSamples);

    /// The source that a signal input receives unchanged for as long as the matrix does not change, or null.
    wave::Producer* findRelayedSource(const Target& target, Slot::State state, int numSamples) {
        // Inline, since most targets are no such input and short blocks ask in every one.
        return target.isAudioRate() && target.getSlots().size() == 1 ? findSoleSource(target, state, numSamples)
                                                                     : nullptr;
    }

private:
    struct Source {
        wave::Producer* producer = nullptr;
        /// The same node, if it is one of the matrix's own and so can be at rest.
        TargetProducer* ownProducer = nullptr;
    };

    /// A slot's source, and its level as last pulled.
    struct Reading {
        std::uint64_t era = 0; ///< The environment's era in which `source` was looked up; no era is 0.
        Source source;
        Signal level;
        int levelLength = 0; ///< A level at rest holds for pulls of up to this many samples.
    };

    wave::Producer* findSoleSource(const Target& target, Slot::State state, int numSamples);
    Source sourceOf(const Slot& slot, const Target& target) const;
    Signal pullSource(const Source& source, int numSamples) const;
    /// The slot's reading, looked up again if the matrix has changed since.
    Reading& readingOf(const Slot& slot, const Target& target);
    const Signal& pullLevel(const Slot& slot, Reading& reading, int numSamples) const {
        if (!reading.level.atRest || numSamples > reading.levelLength)
            pullLevelAgain(slot, reading, numSamples);
        return reading.level;
    }
    void pullLevelAgain(const Slot& slot, Reading& reading, int numSamples) const;

    ModulationMatrix& matrix;
    int numSources;
    std::vector<Source> sources; ///< Bank after bank.
    std::vector<TargetProducer*> levels;
    std::vector<Reading> readings; ///< By slot.
    AlignedFloatBuffer sumStorage;
    std::vector<SumBuffer> buffers;
};
