#pragma once

#include "dsp/wave/Producer.h"
#include "framework/modulation/ModulationMatrix.h"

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
        const wave::Block& block = pullBlock(numSamples);
        return {block, isAtRest(numSamples)};
    }

protected:
    explicit TargetProducer(const ModulationMatrix& matrix)
        : Source(matrix.environment(), wave::OwnBuffer::no), matrix(matrix) {}

    virtual Signal compute(int numSamples) = 0;

    /// For `compute` to say that, until the matrix changes, this node's blocks are those of `source`.
    void setSoleSource(wave::Producer* source) { soleSource = source; }

    const ModulationMatrix& matrix;

private:
    void produce(float* out, int numSamples, wave::Trigger trigger) final;

    wave::Producer* soleSource = nullptr;
    bool beingPulled = false;
};
