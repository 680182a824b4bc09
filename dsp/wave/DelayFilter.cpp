/*
 * Appends each pulled input block to the ring before `process` reads from it, so that a delay of 0
 * gives the current block. Resizing goes through `forgetOutputIfMoved`, because the block
 * delivered last may point into the ring.
 */
#include "dsp/wave/DelayFilter.h"

namespace wave {

DelayFilterBase::DelayFilterBase(Environment& environment, int maxDelaySamples)
    : FilterBase(environment), ring_(environment, maxDelaySamples), lastDelivered(environment.silence()) {}

void DelayFilterBase::produce(float* out, int numSamples, Trigger trigger) {
    // A capture runs even if it was pulled in the same block, which would write the block twice.
    if (trigger == Trigger::capture) {
        deliver(lastDelivered);
        return;
    }

    const bool follows = continuity.next(environment(), numSamples);
    // A reset leaves the position where it is, so the continuity check alone would miss it.
    if (!follows || environment().position() == environment().resetPosition())
        ring_.clear();
    ring_.write(pullInput(numSamples).samples, numSamples);
    process(out, numSamples);
    lastDelivered = current();
}

bool DelayFilterBase::copyRingFrom(const DelayFilterBase& other) {
    if (!ring_.copyFrom(other.ring_))
        return false;
    // Without this the next block could look like the first after a gap, and the copied ring would
    // be cleared.
    continuity = other.continuity;
    return true;
}

void DelayFilterBase::forgetOutputIfMoved(const float* storageBefore) {
    if (ring().storage() != storageBefore) {
        // Both are replaced, since a capture would deliver the remembered block again.
        deliver(environment().silence());
        lastDelivered = environment().silence();
    }
}

void DelayFilter::setMaxDelay(int samples) {
    const float* storageBefore = ring().storage();
    ring().setMaxDelay(samples);
    forgetOutputIfMoved(storageBefore);
}

void DelayFilter::reserve(int maxDelaySamples) {
    const float* storageBefore = ring().storage();
    ring().reserve(maxDelaySamples);
    forgetOutputIfMoved(storageBefore);
}

void DelayFilter::process(float* out, int numSamples) {
    if (const float* inPlace = ring().readInPlace(delay(), numSamples))
        deliver(inPlace);
    else
        ring().read(delay(), out, numSamples);
}

} // namespace wave
