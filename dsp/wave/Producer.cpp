/*
 * Keeps a node's place in its environment's output and reset lists in step with whether it is
 * enabled, and spares work for nodes whose block stands still. The flags isOutput and isResettable
 * survive while a node is disabled, which is how setEnabled knows what to restore.
 */
#include "dsp/wave/Producer.h"

#include "dsp/kernels/VectorKernels.h"

#include <algorithm>
#include <bit>

namespace wave {

Producer::Producer(Environment& environment, OwnBuffer ownBuffer)
    : Component(environment), current_{environment.silence().samples, false} {
    if (ownBuffer == OwnBuffer::yes)
        allocateOwnBuffer();
    environment.addProducer();
}

Producer::~Producer() {
    if (enabled_)
        leaveLists();
}

void Producer::allocateOwnBuffer() {
    ownBuffer_.take(environment());
}

void Producer::setOutputOrder(int order) {
    if (enabled_) {
        // Removal needs the order the node was inserted under, so it comes before outputOrder is
        // overwritten.
        if (isOutput)
            environment().removeOutput(*this, outputOrder);
        environment().insertOutput(*this, order);
    }
    outputOrder = order;
    isOutput = true;
}

void Producer::setEnabled(bool enable) {
    if (enable == enabled_)
        return;
    enabled_ = enable;
    if (!enable) {
        leaveLists();
        return;
    }
    if (isOutput)
        environment().insertOutput(*this, outputOrder);
    if (isResettable) {
        environment().resettables.push_back(this);
        // The environment did not reset the node while it was off the list, so it catches up here.
        reset();
    }
}

void Producer::leaveLists() {
    if (isOutput)
        environment().removeOutput(*this, outputOrder);
    if (isResettable)
        std::erase(environment().resettables, this);
}

bool Producer::restsUnheard(const Environment& within, int numSamples) const {
    for (const Producer* node = this; &node->environment() == &within && node->shortcutHolds(); node = node->relayed) {
        if (node->relayed == nullptr)
            return numSamples <= node->restingLength && !node->needsEveryPull;
    }
    return false;
}

// With 64 samples of 0.5 filled in run 7, a request for 32 in run 8 writes nothing and still
// counts 64, while one for 128 refills all 128. Comparing bits tells -0 from +0 and lets an
// unchanged NaN be reused.
void Producer::deliverConstant(float value, int numSamples) {
    // What was filled in this run, or in the run before, is still there: any other run may have written the buffer.
    const int filled = constantRun == runCount || constantRun + 1 == runCount ? constantSamples : 0;
    // The first sample has been written only if there is something to reuse.
    const bool sameValue =
        filled > 0 && std::bit_cast<std::uint32_t>(ownBuffer_[0]) == std::bit_cast<std::uint32_t>(value);
    const int reusable = sameValue ? filled : 0;
    if (reusable < numSamples)
        vectorFill(value, ownBuffer_.data(), numSamples);
    constantSamples = std::max(reusable, numSamples);
    constantRun = runCount;
    current_ = {ownBuffer_.data(), true};
}

} // namespace wave
