#pragma once

#include "dsp/wave/Producer.h"
#include "framework/modulation/ModulationMatrix.h"

#include <cstdint>

/// What every node of the matrix shares: it remembers how its last block came about, and takes the short way for
/// as long as nothing in the matrix has changed.
///
/// Most targets of a routing are either *at rest* (knobs times knobs), or *relay* one signal at a level of 1.
/// Either costs a comparison and a pointer per block.
class ModulationMatrix::TargetProducer : public wave::Source {
public:
    struct Signal {
        wave::Block block;
        /// The block is constant, and stays valid and unchanged until the matrix changes.
        bool atRest = false;
    };

    /// `pullBlock` for the matrix's other nodes.
    Signal pullSignal(int numSamples) {
        if (isAtRest(numSamples))
            return {restingBlock, true};
        const wave::Block& block = pullBlock(numSamples);
        return {block, isAtRest(numSamples)};
    }

protected:
    explicit TargetProducer(const ModulationMatrix& matrix)
        : Source(matrix.environment(), wave::OwnBuffer::no), matrix(matrix) {}

    virtual Signal compute(int numSamples) = 0;

    /// For `compute` to say that, until the matrix changes, this node's blocks are those of `source`.
    void relay(wave::Producer* source) { relayed = source; }

    const ModulationMatrix& matrix;

private:
    void produce(float* out, int numSamples, wave::Trigger trigger) final;
    wave::Block recompute(int numSamples);

    bool isCurrent() const { return computedRevision == matrix.revision; }
    bool isAtRest(int numSamples) const { return numSamples <= restingLength && isCurrent(); }

    std::uint64_t computedRevision = 0;
    wave::Block restingBlock;
    wave::Producer* relayed = nullptr;
    int restingLength = 0; ///< How much of the resting block is filled; 0 while not at rest.
    bool beingPulled = false;
};
