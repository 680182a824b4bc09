/*
 * Evaluates parameter curves and their inverses. The table curves share `interpolate`, and an
 * inverse is the same call with the position and value tables swapped. The segmented curve chains
 * the fine table with the coarse curve, and its inverse undoes the two steps in the opposite
 * order. The fader pair switches between a square law and a decibel line at a common knee.
 */
#include "dsp/math/Mapping.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace {

// Each table serves as the x axis in one direction, so both must rise strictly and have equal
// length: `interpolate` divides by the difference of neighbours.
constexpr std::array coarsePositions{0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f};
constexpr std::array coarseValues{0.0f, 0.002f, 0.05f, 0.16f, 0.36f, 0.91f, 1.0f};

constexpr std::array finePositions{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
constexpr std::array fineValues{0.0f,         0.001010101f, 0.0025252525f, 0.0050505050f, 0.010101010f, 0.017676767f,
                                0.030303030f, 0.050505050f, 0.070707070f,  0.090909094f,  1.0f};

/// The segmented curve follows the fine table up to one eleventh, and the coarse curve over the other ten.
constexpr float fineShare = 0.09090909f;
constexpr float coarseShare = 0.9090909f;
constexpr float inverseCoarseShare = 1.1f;

/// The fader's square law ends at this share of its travel. The decibel range lies above it.
constexpr float faderKnee = 0.2f;
// This is -21.6 dB as a gain. It must agree with `faderKneeDb`, or the fader would jump at the
// knee.
constexpr float faderKneeGain = 0.08317638f;
constexpr float faderKneeDb = -21.6f;
constexpr float faderRangeDb = 57.6f;

/// The polyline through the points (from[k], to[k]), which start at the origin. It is 0 for NaN.
float interpolate(float x, std::span<const float> from, std::span<const float> to) {
    if (!(x > 0.0f))
        return 0.0f;
    for (std::size_t k = 1; k < from.size(); ++k)
        if (x <= from[k])
            return to[k - 1] + (x - from[k - 1]) / (from[k] - from[k - 1]) * (to[k] - to[k - 1]);
    // Beyond the last point the curve stays at its final value.
    return to.back();
}

float interpolateOdd(float x, std::span<const float> from, std::span<const float> to) {
    return x < 0.0f ? -interpolate(-x, from, to) : interpolate(x, from, to);
}

// Values up to `fineShare` pass unchanged. Position 0.95 leaves the fine table as 0.5455, which is
// 0.5 of the coarse share; the curve makes that 0.16, and scaled back it gives 0.2364.
float bendCoarseShare(float value, float (*curve)(float)) {
    return value > fineShare ? curve((value - fineShare) * inverseCoarseShare) * coarseShare + fineShare : value;
}

} // namespace

float curveFromNormalized(float position) {
    return interpolateOdd(position, coarsePositions, coarseValues);
}

float curveToNormalized(float value) {
    return interpolateOdd(value, coarseValues, coarsePositions);
}

float segmentedCurveFromNormalized(float position) {
    return bendCoarseShare(interpolate(position, finePositions, fineValues), curveFromNormalized);
}

float segmentedCurveToNormalized(float value) {
    return interpolate(bendCoarseShare(value, curveToNormalized), fineValues, finePositions);
}

float exp2Map(float exponent) {
    return static_cast<float>(std::exp(exponent * std::numbers::ln2));
}

float log2Map(float value) {
    return static_cast<float>(std::log(static_cast<double>(value)) * std::numbers::log2e);
}

// The centre has travel 0.5, which is 0.3 x 57.6 / 0.8 - 21.6 = 0 dB.
float faderPositionToGain(float position) {
    const float travel = (position + 1.0f) * 0.5f;
    if (travel < faderKnee) {
        const float share = travel * (1.0f / faderKnee);
        return share * share * faderKneeGain;
    }
    return dbToGain((travel - faderKnee) * faderRangeDb * (1.0f / (1.0f - faderKnee)) + faderKneeDb);
}

float faderGainToPosition(float gain) {
    // Catches NaN as well as zero and negative gains, before the logarithm or the root.
    if (!(gain > 0.0f))
        return -1.0f;
    const float travel = gain >= faderKneeGain
                             ? (gainToDb(gain) - faderKneeDb) * (1.0f - faderKnee) * (1.0f / faderRangeDb) + faderKnee
                             : std::sqrt(gain / faderKneeGain) * faderKnee;
    return 2.0f * travel - 1.0f;
}

float scaleBy12(float octaves) {
    return octaves * 12.0f;
}

float scaleByTwelfth(float semitones) {
    return semitones * (1.0f / 12.0f);
}
