#include "dsp/delays/DelayLine.h"

#include "dsp/kernels/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double smoothingHz = 5.0;
constexpr double highestSmoothingCoefficient = 0.95;
constexpr double damping = 2.0;

/// A smoothed delay this close to its goal, in samples, has arrived.
constexpr double settledDistance = 0.001;

constexpr double headFadeSeconds = 0.085;

/// Limits a delay to what the ring can deliver; NaN becomes 0.
float bounded(float delay, float longest) {
    return delay > 0.0f ? std::min(delay, longest) : 0.0f;
}

/// The weight of the outgoing head while `remaining` goes from 1 to 0: a fall by 36 dB, straightened in its
/// last tenth so that it ends at zero.
float outgoingWeight(float remaining) {
    constexpr float fallDb = 36.0f;
    constexpr float straightShare = 0.1f;
    constexpr float straightSlope = 0.23988324f;
    return remaining > straightShare ? simd::dbToGain(fallDb * (remaining - 1.0f)).first() : remaining * straightSlope;
}

} // namespace

DelayLine::DelayLine(wave::Environment& environment, float maxDelayMs)
    : DelayLineBase(environment, maxDelayMs), delay(environment, 0.0f) {
    DelayLine::reset();
}

void DelayLine::reset() {
    DelayLineBase::reset();
    const bool inSamples = interpretation == DelayInterpretation::samples;
    delay.setRange(0.0f, inSamples ? static_cast<float>(ring().maxDelay()) : maxDelayMs());
    // In single precision throughout: at the usual rates a whole number of samples then comes out whole, where the
    // nearest float to the exact factor falls short (90 ms at 44.1 kHz would be 3968 samples).
    samplesPerUnit = inSamples ? 1.0f : environment().sampleRate() * 0.001f;
    wholeRounding = inSamples ? 0.5f : 0.0f;
    ring().clear();
    activeHead = noHead;

    const double cutOff = std::min(smoothingHz / environment().sampleRate(), 0.5);
    smoothingCoefficient =
        static_cast<float>(std::min(2.0 * std::sin(std::numbers::pi * cutOff), highestSmoothingCoefficient));
    restartSmoothing = true;
}

void DelayLine::propertyChanged(AbstractProperty& /*property*/) {
    reset();
}

bool DelayLine::hasSameStateAs(const DelayLine& other) const {
    return runningState(*this) == runningState(other) && DelayLineBase::hasSameStateAs(other);
}

bool DelayLine::copyStateFrom(const DelayLine& other) {
    if (!DelayLineBase::copyStateFrom(other))
        return false;
    runningState(*this) = runningState(other);
    return true;
}

void DelayLine::process(float* out, int numSamples) {
    const wave::Block& control = delay.pull(numSamples);
    const float scale = samplesPerUnit;
    const auto longest = static_cast<float>(ring().capacity() - numSamples);
    const auto wholeDelay = static_cast<int>(bounded(control[0] * scale + wholeRounding, longest));

    if (std::exchange(restartSmoothing, false)) {
        velocity = 0.0;
        smoothedDelay = wholeDelay;
    }
    if (readType == ReadType::stepped) {
        activeHead = noHead;
        return readStepped(wholeDelay, out, numSamples);
    }
    if (control.isConstant && (!smoothing || std::abs(smoothedDelay - wholeDelay) < settledDistance)) {
        // The heads stand still meanwhile, so they must be aimed afresh when the delay moves again.
        activeHead = noHead;
        if (const float* inPlace = ring().readInPlace(wholeDelay, numSamples))
            return deliver(inPlace);
        return ring().read(wholeDelay, out, numSamples);
    }

    float* delays = environment().scratch();
    if (smoothing)
        smoothDelayKernel(control.samples, scale, longest, delays, numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            delays[i] = bounded(control[i] * scale, longest);

    if (readType == ReadType::crossfading)
        readCrossfading(delays, out, numSamples);
    else
        readInterpolating(delays, out, numSamples);
}

void DelayLine::smoothDelayKernel(const float* control, float scale, float longest, float* delays, int numSamples) {
    const double k = smoothingCoefficient;
    double y = smoothedDelay;
    double v = velocity;
    for (int i = 0; i < numSamples; ++i) {
        const auto target = static_cast<int>(bounded(control[i] * scale, longest));
        y += k * v;
        v += k * (target - damping * v - y);
        delays[i] = bounded(static_cast<float>(y), longest);
    }
    smoothedDelay = y;
    velocity = v;
}

void DelayLine::readInterpolating(const float* delays, float* out, int numSamples) {
    // Splitting the delay, not the ring position, keeps the fraction exact however large the ring is.
    const DelayRingBuffer& samples = ring();
    const int first = samples.writePosition() - numSamples;
    for (int i = 0; i < numSamples; ++i) {
        const auto whole = static_cast<int>(delays[i]);
        const float fraction = delays[i] - static_cast<float>(whole);
        const float newer = samples.at(first + i - whole);
        out[i] = fraction > 0.0f ? newer + (samples.at(first + i - whole - 1) - newer) * fraction : newer;
    }
    activeHead = noHead;
}

void DelayLine::readCrossfading(const float* delays, float* out, int numSamples) {
    const DelayRingBuffer& samples = ring();
    const int fadeLength = std::max(static_cast<int>(environment().sampleRate() * headFadeSeconds), 1);
    const int first = samples.writePosition() - numSamples;
    // After a block in which the line did not run, the ring has started afresh and the heads point at nothing.
    if (!samples.holds(first - 1))
        activeHead = noHead;
    for (int i = 0; i < numSamples; ++i) {
        const int goal = first + i - static_cast<int>(delays[i]);
        if (activeHead == noHead) {
            activeHead = 0;
            heads[0] = goal;
            headFadePosition = 0;
        }
        int& outgoing = heads[static_cast<std::size_t>(activeHead)];
        int& incoming = heads[static_cast<std::size_t>(1 - activeHead)];
        if (headFadePosition == 0)
            incoming = goal;

        const float weight =
            outgoingWeight(1.0f - static_cast<float>(headFadePosition) / static_cast<float>(fadeLength));
        const bool written = samples.holds(incoming) && samples.holds(outgoing);
        out[i] = written ? (1.0f - weight) * samples.at(incoming) + weight * samples.at(outgoing) : 0.0f;
        for (int& head : heads)
            head = (head + 1) & samples.mask();
        if (++headFadePosition == fadeLength) {
            activeHead = 1 - activeHead;
            headFadePosition = 0;
        }
    }
}
