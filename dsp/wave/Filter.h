#pragma once

#include "dsp/wave/Producer.h"

namespace wave {

/// The input side of a node. Connecting is no more than storing the producer.
struct Consumer {
    Producer* input = nullptr;
};

/// A node with one input that decides for itself when, and for how many samples, to pull it.
class FilterBase : public Producer, public Consumer {
public:
    using Producer::Producer;

protected:
    /// The input's block; silence while nothing is connected.
    const Block& pullInput(int numSamples) { return pullOrSilence(input, environment(), numSamples); }
};

/// A node that turns each block of its input into a block of the same length.
class Filter : public FilterBase {
public:
    using FilterBase::FilterBase;

protected:
    void produce(float* out, int numSamples, Trigger trigger) override;

    /// Writes `out` or delivers another block, as `Producer::produce` does.
    virtual void process(const Block& in, float* out, int numSamples, Trigger trigger) = 0;
};

} // namespace wave
