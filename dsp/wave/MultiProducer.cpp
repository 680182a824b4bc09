/*
 * Runs one shared computation for several outputs: the first stale output pulled runs the whole
 * node, and stamping the serial of every output lets the others return their blocks without a
 * second run in the same block.
 */
#include "dsp/wave/MultiProducer.h"

namespace wave {

/// One output as other nodes see it.
class MultiProducer::Output final : public Producer {
public:
    Output(MultiProducer& owner, OwnBuffer ownBuffer) : Producer(owner.environment(), ownBuffer), owner(owner) {}

    void reset() override { owner.reset(); }

private:
    void produce(float* /*out*/, int numSamples, Trigger trigger) override { owner.runOutputs(numSamples, trigger); }

    MultiProducer& owner;
};

MultiProducer::MultiProducer(Environment& environment, int numOutputs, OwnBuffer ownBuffers) : Component(environment) {
    createOutputs(numOutputs, ownBuffers);
}

MultiProducer::~MultiProducer() = default;

void MultiProducer::createOutputs(int count, OwnBuffer ownBuffer) {
    for (int i = 0; i < count; ++i) {
        outputs.push_back(std::make_unique<Output>(*this, ownBuffer));
        ownBuffers.push_back(outputs.back()->ownBuffer_.data());
    }
}

void MultiProducer::runOutputs(int numSamples, Trigger trigger) {
    // Each output points at its own buffer again, not constant, so that a block or flag delivered
    // in an earlier run does not carry over.
    for (const auto& each : outputs)
        each->current_ = {each->ownBuffer_.data(), false};
    processOutputs(ownBuffers, numSamples, trigger);
    for (const auto& each : outputs)
        each->serial = environment().blockSerial();
}

} // namespace wave
