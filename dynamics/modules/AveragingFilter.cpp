/*
 * Averages the powered input with a running sum over a ring of past samples. Each sample is
 * appended first, then the window is trimmed or widened to its length, and the mean is taken back
 * through the inverse power.
 */
#include "dynamics/modules/AveragingFilter.h"

#include <algorithm>
#include <cmath>

namespace {

float signedPower(double x, double exponent) {
    // A negative base with a fractional exponent would give NaN, so the magnitude is raised: -3
    // squared becomes -9, and the root returns -3.
    return static_cast<float>(std::copysign(std::pow(std::abs(x), exponent), x));
}

} // namespace

AveragingFilter::AveragingFilter(wave::Environment& environment, float maximumWindowMs)
    : Filter(environment), window(environment, 0.0f, 0.0f, maximumWindowMs), maximumWindowMs(maximumWindowMs) {
    environment.addResettable(*this);
    AveragingFilter::reset();
}

void AveragingFilter::reset() {
    const float highestRate = environment().sampleRate() * static_cast<float>(environment().rateHeadroom());
    const std::size_t longestWindow = 1 + static_cast<std::size_t>(highestRate * maximumWindowMs * 0.001);

    // One entry more, because a sample enters before the oldest leaves.
    ring.resize(std::max(ring.size(), longestWindow + 1));
    writePosition = 0;
    // Old ring contents stay in place; a zero count makes `stored` read them as 0.
    filled = 0;
    length = 0;
    sum = 0.0;
}

void AveragingFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const wave::Block windowMs = window.pull(numSamples);
    const auto samplesPerMs = static_cast<float>(environment().sampleRate() * 0.001);
    const bool isLinear = std::abs(power.get() - 1.0f) <= FLT_EPSILON;
    const double exponent = power.get();

    for (int i = 0; i < numSamples; ++i) {
        append(isLinear ? in[i] : signedPower(in[i], exponent));
        // At 48 kHz, 10 ms gives 481 samples.
        setWindowLength(std::clamp(static_cast<int>(samplesPerMs * windowMs[i]) + 1, 1, ringSize() - 1));
        // Reassigning the sum here drops accumulated rounding error.
        if (length == 1) {
            sum = stored(0);
            out[i] = in[i];
        } else {
            out[i] = isLinear ? static_cast<float>(sum / length) : signedPower(sum / length, 1.0 / exponent);
        }
    }

    // What is not finite could never be subtracted from the sum again.
    if (!std::isfinite(sum))
        reset();
}

double AveragingFilter::stored(int age) const {
    const int position = writePosition - 1 - age;
    return age < filled ? ring[static_cast<std::size_t>(position < 0 ? position + ringSize() : position)] : 0.0;
}

void AveragingFilter::append(float value) {
    ring[static_cast<std::size_t>(writePosition)] = value;
    writePosition = writePosition + 1 < ringSize() ? writePosition + 1 : 0;
    filled = std::min(filled + 1, ringSize());
    // Adds the same float that the ring holds, so that it can be subtracted later.
    sum += value;
    ++length;
}

// Going from 4 to 3 subtracts age 3, the oldest; growing back adds it again.
void AveragingFilter::setWindowLength(int samples) {
    while (length < samples)
        sum += stored(length++);
    while (length > samples)
        sum -= stored(--length);
}
