/*
 * Moves a control value to each new target along a straight line. Setting a value fixes the line's
 * start, increment and length in samples; rendering walks rampPosition along it and fills what
 * remains of the block with the target. The sync position, compared with the environment's,
 * decides whether a change ramps or jumps, and constantFilled spares rewriting samples that
 * already hold the target.
 */
#include "dsp/smoothing/FloatParameter.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

/// A jump by this share of the range, or more, takes the shortest automatic ramp.
constexpr float largeJump = 0.3f;

float fractionalPart(float x) {
    // Truncation goes toward zero, so the sign survives: -1.25 gives -0.25.
    return x - std::trunc(x);
}

/// The signed distance from one point of a cycle to another, the shorter way round.
float cyclicDistance(float from, float to, float period) {
    // With period 360, going from 350 to 10 gives about -0.944 turns, which wraps to +0.056, a
    // distance of +20.
    float turns = fractionalPart(fractionalPart(to / period) - fractionalPart(from / period));
    if (turns > 0.5f)
        turns -= 1.0f;
    else if (turns < -0.5f)
        turns += 1.0f;
    return turns * period;
}

} // namespace

FloatParameter::FloatParameter(wave::Environment& environment, float initial, wave::OwnBuffer ownBuffer)
    : Component(environment), rampStart(initial), target_(initial), minimum_(std::min(initial, 0.0f)),
      maximum_(std::max(initial, 1.0f)), range_(maximum_ - minimum_) {
    if (ownBuffer == wave::OwnBuffer::yes)
        allocateBuffer();
}

FloatParameter::FloatParameter(const FloatParameter& other)
    : ValueAssignable(other), Component(other), period(other.period.get()), maxRampMs(other.maxRampMs.get()),
      minRampMs(other.minRampMs.get()), rampStart(other.target_), target_(other.target_), minimum_(other.minimum_),
      maximum_(other.maximum_), range_(other.range_) {
    if (other.buffer.data() != nullptr)
        allocateBuffer();
}

void FloatParameter::allocateBuffer() {
    buffer.take(environment());
}

void FloatParameter::setValue(float value, float rampMs) {
    const float newTarget = clamped(value);
    if (std::abs(newTarget - target_) <= FLT_EPSILON)
        return;

    if (watcher) {
        // A value at rest that was heard is as live as one that was rendered.
        if (watcher->wasHeard())
            syncPosition = environment().position();
        watcher->valueChanging();
    }
    // Only a value that was being heard up to this moment has anything to ramp from.
    const bool isLive = isSynchronised() && syncPosition == environment().position();
    syncPosition = environment().position();

    // Must come before the ramp fields are overwritten, since rampValue() still reads the old
    // line.
    rampStart = isLive && isRamping() ? rampValue() : target_;
    // Moves the start by whole periods so that the line takes the short way; clamping cuts off any
    // part outside the range.
    if (period > 0.0f)
        rampStart = clamped(newTarget - cyclicDistance(rampStart, newTarget, period));
    // The negated test also catches NaN, which then counts as automatic.
    if (!(rampMs >= 0.0f))
        rampMs = isLive ? automaticRampMs(newTarget - rampStart) : 0.0f;

    constexpr double longestRamp = std::numeric_limits<int>::max();
    const double samples = static_cast<double>(rampMs) * environment().sampleRate() * 0.001;
    // At 48 kHz, 20 ms make 960 samples. Less than one sample means a jump, and the upper limit
    // keeps the conversion to int defined.
    rampLength = samples >= 1.0 ? static_cast<int>(std::min(samples, longestRamp)) : 0;
    rampIncrement = rampLength > 0 ? (newTarget - rampStart) / static_cast<float>(rampLength) : 0.0f;
    rampPosition = 0;
    constantFilled = 0;
    target_ = newTarget;
}

void FloatParameter::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    range_ = maximum - minimum;
    if (const float inside = clamped(target_); inside != target_) {
        if (watcher)
            watcher->valueChanging();
        target_ = inside;
        finishRamp();
        constantFilled = 0;
    }
}

float FloatParameter::clamped(float value) const {
    // NaN fails the comparison and so ends up at the minimum.
    return value >= minimum_ ? std::min(value, maximum_) : minimum_;
}

float FloatParameter::rampValue() const {
    return rampStart + static_cast<float>(rampPosition) * rampIncrement;
}

float FloatParameter::automaticRampMs(float jump) const {
    // With range 1 and the default times, a jump of 0.15 gives smallness 0.5, hence 20 + 130 *
    // 0.25 = 52.5 ms.
    const float smallness = (1.0f / largeJump) * std::max(0.0f, largeJump - std::abs(jump) / range_);
    return minRampMs + (maxRampMs - minRampMs) * smallness * smallness;
}

wave::Block FloatParameter::refillBuffer(int numSamples) {
    // Read before rendering, which may end the ramp: a block in which the value still moved is not
    // constant.
    const bool isConstant = !isRamping();
    renderInto(buffer.data() + constantFilled, numSamples - constantFilled);
    if (isConstant)
        constantFilled = numSamples;
    return {buffer.data(), isConstant};
}

void FloatParameter::renderInto(float* out, int numSamples) {
    const int moving = std::min(rampLength - rampPosition, numSamples);
    const double first = rampValue();
    const double increment = rampIncrement;
    for (int i = 0; i < moving; ++i)
        out[i] = static_cast<float>(first + increment * i);
    // The line stops one increment short of the target: 0 to 1 in four samples gives 0, 0.25, 0.5,
    // 0.75, and the exact target follows from here.
    std::fill(out + moving, out + numSamples, target_);
    rampPosition += moving;
}
