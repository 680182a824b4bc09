#pragma once

#include "dsp/wave/Producer.h"

#include <memory>
#include <span>
#include <vector>

namespace wave {

/// A node with several outputs that are computed together, when the first of them is pulled.
class MultiProducer : public Component {
public:
    MultiProducer(Environment& environment, int numOutputs, OwnBuffer ownBuffers = OwnBuffer::yes);
    MultiProducer(const MultiProducer&) = delete;
    MultiProducer& operator=(const MultiProducer&) = delete;
    virtual ~MultiProducer();

    int numOutputs() const { return static_cast<int>(outputs.size()); }
    Producer& output(int index) const { return *outputs[static_cast<std::size_t>(index)]; }

    /// Called when any of the outputs is reset.
    virtual void reset() {}

protected:
    /// Computes every output. Unless the node delivers another block, output i is `out[i]`, and not constant.
    virtual void processOutputs(std::span<float* const> out, int numSamples, Trigger trigger) = 0;

    /// Makes `block` the block of one output, with its constant flag. Nothing is copied.
    void deliver(int index, const Block& block) { output(index).current_ = block; }

    /// Has later pulls of one output go straight to `source`, as `Producer::relay` does, until the environment ends
    /// its shortcuts. The owner is then not run for that output.
    void relay(int index, Producer& source) { output(index).relay(source); }

private:
    class Output;

    void createOutputs(int count, OwnBuffer ownBuffer);
    void runOutputs(int numSamples, Trigger trigger);

    std::vector<std::unique_ptr<Producer>> outputs;
    std::vector<float*> ownBuffers;
};

} // namespace wave
