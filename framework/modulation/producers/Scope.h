#pragma once

#include "dsp/wave/AlignedBuffer.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/producers/SlotSum.h"
#include "framework/modulation/producers/TargetProducer.h"

#include <vector>

/// Where slots are summed, either for all voices or for one: it knows the producer of each source and of each
/// slot's level there.
///
/// No more targets can have slots than there are slots, so the buffers belong to the slots: a target is summed in
/// that of its first one. They share one allocation, whose pages take memory only once a sum has been written there.
class ModulationMatrix::Scope {
public:
    using Signal = TargetProducer::Signal;

    explicit Scope(ModulationMatrix& matrix);

    void setSource(int source, int bank, wave::Producer* producer);
    void copySourcesFrom(const Scope& other) { sources = other.sources; }
    bool hasSource(int source) const { return sources[static_cast<std::size_t>(source)].producer != nullptr; }
    void setLevel(int slot, TargetProducer& producer) { levels[static_cast<std::size_t>(slot)] = &producer; }

    /// Adds to `start` the target's slots that are in `state`. The sum is limited to the target's bounds when it
    /// is the last one, unless the target is a signal input.
    Signal addSlots(const Signal& start, const Target& target, Slot::State state, int numSamples);

    /// The source that a signal input receives unchanged for as long as the matrix does not change, or null.
    wave::Producer* findRelayedSource(const Target& target, Slot::State state, int numSamples);

private:
    struct Source {
        wave::Producer* producer = nullptr;
        /// The same node, if it is one of the matrix's own and so can be at rest.
        TargetProducer* ownProducer = nullptr;
    };

    Source sourceOf(const Slot& slot, const Target& target) const;
    Signal pullSource(const Source& source, int numSamples) const;
    Signal pullLevel(const Slot& slot, int numSamples) const;

    ModulationMatrix& matrix;
    int numSources;
    std::vector<Source> sources; ///< Bank after bank.
    std::vector<TargetProducer*> levels;
    AlignedFloatBuffer sumStorage;
    std::vector<SumBuffer> buffers;
};
