/*
 * Sizes, copies and wraps the ring. Storage and wrapping length are separate: `reserve` only grows
 * the buffer, while `setMaxDelay` picks the mask within it and clears. Writing starts at index 0
 * after a clear, so `filled_` alone tells which places hold samples.
 */
#include "dsp/wave/DelayRingBuffer.h"

#include "dsp/wave/Environment.h"

#include <algorithm>
#include <bit>

DelayRingBuffer::DelayRingBuffer(wave::Environment& environment, int maxDelay) : Component(environment) {
    setMaxDelay(maxDelay);
}

int DelayRingBuffer::capacityFor(int maxDelaySamples) const {
    // The block just written must fit beside the longest delay: 512 + 1000 samples give a ring of
    // 2048.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(environment().maxBlockSize() + maxDelaySamples)));
}

void DelayRingBuffer::reserve(int maxDelaySamples) {
    // Lengths are rounded, so the same time at another factor is not quite the plain multiple. The slack keeps
    // that difference from causing a second allocation.
    constexpr int roundingSlack = 32;
    const int headroom = environment().rateHeadroom();
    const int longest = std::max(maxDelaySamples, 0) * headroom;
    if (longest > reservedDelay) {
        reservedDelay = longest + roundingSlack;
        buffer.resize(capacityFor(reservedDelay));
    }
}

void DelayRingBuffer::setMaxDelay(int samples) {
    samples = std::max(samples, 0);
    reserve(samples);
    // `maxDelay_` starts at -1, so even a first maximum of 0 gets past this and sets the mask.
    if (samples == maxDelay_)
        return;
    maxDelay_ = samples;
    mask_ = capacityFor(samples) - 1;
    delay_ = std::min(delay_, samples);
    clear();
}

void DelayRingBuffer::setDelay(int samples) {
    delay_ = std::clamp(samples, 0, maxDelay_);
}

bool DelayRingBuffer::holdsTheSameAs(const DelayRingBuffer& other) const {
    // Only the first `filled_` places have been written since the ring was cleared.
    return positions(*this) == positions(other) &&
           std::equal(buffer.data(), buffer.data() + filled_, other.buffer.data());
}

bool DelayRingBuffer::copyFrom(const DelayRingBuffer& other) {
    if (other.mask_ >= buffer.size())
        return false;
    std::copy_n(other.buffer.data(), other.filled_, buffer.data());
    // `reservedDelay` is not among these, since it describes this ring's own storage.
    positions(*this) = positions(other);
    return true;
}

void DelayRingBuffer::writeAcrossEnd(const float* samples, int count, int beforeEnd) {
    std::copy_n(samples, beforeEnd, buffer.data() + writePosition_);
    std::copy_n(samples + beforeEnd, count - beforeEnd, buffer.data());
}

void DelayRingBuffer::readAcrossEnd(int start, float* out, int count) const {
    const int beforeEnd = std::min(count, capacity() - start);
    // With 512 samples written to a ring of 2048, a delay of 100 starts at 1948: 100 zeros, then
    // 412 samples from index 0.
    if (start < filled_)
        std::copy_n(buffer.data() + start, beforeEnd, out);
    else
        std::fill_n(out, beforeEnd, 0.0f);
    std::copy_n(buffer.data(), count - beforeEnd, out + beforeEnd);
}
