/*
 * Maps parameter values through pure functions that come in forward and inverse pairs, and formats
 * one kind as text. The curves for signed values work on the magnitude and put the sign back at
 * the end. The slot level pair shares one table lookup, run with its two axes swapped, so an edit
 * to a table changes both directions together.
 */
#include "dynamics/parameters/ValueCurves.h"

#include "core/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// Where the release curve turns from a cubic into a line, and that line's slope.
constexpr float releaseBendPosition = 0.9f;
constexpr float releaseBendValue = 0.5f;
// Has to equal (1 - 0.5) / (1 - 0.9) for the line to end in (1, 1), so these three constants
// change together.
constexpr float releaseTopSlope = 5.0f;

using SlotLevelAxis = std::array<float, 8>;
// Both axes must rise strictly: the search needs sorted entries, and equal neighbours would make
// the interpolation divide by zero.
constexpr SlotLevelAxis slotLevelPositions{0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 0.95f, 1.0f};
constexpr SlotLevelAxis slotLevelValues{0.0f, 0.0001f, 0.003f, 0.01f, 0.04f, 0.2f, 0.5f, 1.0f};

float interpolate(float x, const SlotLevelAxis& from, const SlotLevelAxis& to) {
    // Negated so that NaN ends here too and not in the search.
    if (!(x > from.front()))
        return to.front();
    if (x >= from.back())
        return to.back();
    // x now lies inside the axis, so `end` is 1 to 7. For 0.6 it is 4, halfway from 0.5 to 0.7,
    // which gives 0.025.
    const auto end = static_cast<std::size_t>(std::ranges::lower_bound(from, x) - from.begin());
    return std::lerp(to[end - 1], to[end], (x - from[end - 1]) / (from[end] - from[end - 1]));
}

} // namespace

float powerOfFourCurve(float value) {
    const float square = value * value;
    return std::copysign(square * square, value);
}

float powerOfFourCurveInverse(float value) {
    return std::copysign(std::sqrt(std::sqrt(std::abs(value))), value);
}

float releaseTimeCurve(float value) {
    const float position = std::abs(value);
    if (position >= releaseBendPosition)
        return std::copysign((position - releaseBendPosition) * releaseTopSlope + releaseBendValue, value);
    // 0.45 is half the bend position: 0.5^3 * 0.5 = 0.0625.
    const float share = position / releaseBendPosition;
    return std::copysign(share * share * share * releaseBendValue, value);
}

float releaseTimeCurveInverse(float value) {
    const float time = std::abs(value);
    if (time >= releaseBendValue)
        return std::copysign((time - releaseBendValue) / releaseTopSlope + releaseBendPosition, value);
    return std::copysign(std::cbrt(time / releaseBendValue) * releaseBendPosition, value);
}

float slotLevelCurve(float value) {
    return interpolate(value, slotLevelPositions, slotLevelValues);
}

float slotLevelCurveInverse(float value) {
    return interpolate(value, slotLevelValues, slotLevelPositions);
}

float timesHundred(float value) {
    return value * 100.0f;
}

float divideByHundred(float value) {
    return value * 0.01f;
}

float timesThousand(float value) {
    return value * 1000.0f;
}

float divideByThousand(float value) {
    return value * 0.001f;
}

float percentOfPlusMinusOne(float value) {
    return (value + 1.0f) * 50.0f;
}

float percentToPlusMinusOne(float percent) {
    return percent * 0.02f - 1.0f;
}

float plusOne(float value) {
    return value + 1.0f;
}

float minusOne(float value) {
    return value - 1.0f;
}

std::string formatMsWithSamples(float ms) {
    constexpr double samplesPerMs = 44.1;
    // The cast drops the fraction: 0.99 ms is 43.659 samples and shows as 43.
    return formatInt(static_cast<int>(ms * samplesPerMs)) + " samples - " + formatNumber(ms, "%.5f");
}
