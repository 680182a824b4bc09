/*
 * Fits a ring to a maximum time at the current sample rate and reads it by whole samples, with a
 * linear crossfade between two delays. A reset refits the ring and arms `firstBlock`, so that the
 * next `readStepped` adopts its delay without a fade. From then on `fadePosition == fadeLength`
 * means at rest, and only in that state is a new delay taken up.
 */
#include "dsp/delays/DelayLineBase.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double stepFadeSeconds = 0.2;

/// Fades from `from` to what `to` holds, over the samples [position, position + count) of a fade.
void crossfadeBlocks(const float* from, float* to, int count, int position, int length) {
    // The share runs from 0 to one step short of 1; the sample after the fade is the first to hold
    // the new delay alone.
    const float step = 1.0f / static_cast<float>(length);
    for (int i = 0; i < count; ++i) {
        const float share = static_cast<float>(position + i) * step;
        to[i] = from[i] * (1.0f - share) + to[i] * share;
    }
}

} // namespace

DelayLineBase::DelayLineBase(wave::Environment& environment, float maxDelayMs)
    : DelayFilterBase(environment, 0), maxDelayMs_(maxDelayMs) {
    ring().setMaxDelay(maxDelaySamples());
    environment.addResettable(*this);
}

int DelayLineBase::maxDelaySamples() const {
    return static_cast<int>(maxDelayMs_ * 0.001 * environment().sampleRate());
}

void DelayLineBase::setMaxDelayMs(float milliseconds) {
    maxDelayMs_ = milliseconds;
    // Virtual, so a `DelayLine` also renews its control's range and empties the ring here.
    reset();
}

void DelayLineBase::reset() {
    const float* storageBefore = ring().storage();
    ring().setMaxDelay(maxDelaySamples());
    forgetOutputIfMoved(storageBefore);
    firstBlock = true;
}

bool DelayLineBase::hasSameStateAs(const DelayLineBase& other) const {
    return readingState(*this) == readingState(other) && ringIsLike(other);
}

bool DelayLineBase::copyStateFrom(const DelayLineBase& other) {
    // The ring goes first because it can refuse, while the reading state is still untouched.
    if (!copyRingFrom(other))
        return false;
    readingState(*this) = readingState(other);
    return true;
}

void DelayLineBase::readStepped(int delaySamples, float* out, int numSamples) {
    if (std::exchange(firstBlock, false)) {
        fadePosition = fadeLength;
        currentDelay = delaySamples;
    }
    if (fadePosition == fadeLength && delaySamples != currentDelay) {
        previousDelay = std::exchange(currentDelay, delaySamples);
        fadePosition = 0;
        fadeLength = static_cast<int>(environment().sampleRate() * stepFadeSeconds);
    }

    ring().read(currentDelay, out, numSamples);
    // At 48 kHz a fade takes 9600 samples: after 18 blocks of 512, the next one fades 384 and
    // leaves its last 128 as read above.
    if (const int fading = std::min(numSamples, fadeLength - fadePosition); fading > 0) {
        float* previous = environment().scratch();
        ring().read(previousDelay, previous, numSamples);
        crossfadeBlocks(previous, out, fading, fadePosition, fadeLength);
        fadePosition += fading;
    }
}
