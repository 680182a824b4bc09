/*
 * Turns frequency, gain and Q signals into a schedule of filter coefficients for each block.
 * updateCoefficients walks through the controls, and where they have moved far enough since the
 * last design it closes the current run and designs anew. The latest design, its weight and its
 * tuning outlive the block, so steady controls cost no new design. Emptying lastTuning forces one
 * at the start of the next block.
 */
#include "dsp/filters/EQFilter.h"

#include "dsp/filters/MatchedDesign.h"
#include "dsp/math/Decibels.h"
#include "dsp/math/Mapping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using Prototype = AnalogFilterPrototype;

// While the controls move, they are looked at every `leapInterval` samples for a leap of the
// frequency, and every `designInterval` samples for any change.
constexpr int leapInterval = 4;
// Must be a multiple of leapInterval, since the loop in updateCoefficients steps by that.
constexpr int designInterval = 32;
constexpr float leapOctaves = 0.1f;

// At 0 dB the zeros would meet the poles. So the design stops short of that, and the band fades out instead.
constexpr float fadeBelowDb = 0.05f;
constexpr float smallestGainDb = 0.01f;

constexpr float lowestHz = 1.0f;

// The enumerators of Slope index the table, and one beyond its end gives order 2. For a band, odd
// orders are rounded up: 3 becomes 4, while 4 stays.
int orderOf(EQFilter::Shape shape, EQFilter::Slope slope) {
    constexpr std::array orders{1, 2, 3, 4, 5, 6, 8, 12, 16};
    const auto index = static_cast<std::size_t>(slope);
    const int order = index < orders.size() ? orders[index] : 2;
    return Prototype::isBand(shape) ? order + order % 2 : order;
}

/// True for NaN too, so that a design from a bad control value does not last.
bool differs(float a, float b, float tolerance) {
    return !(std::abs(a - b) <= tolerance);
}

} // namespace

EQFilter::EQFilter(wave::Environment& environment)
    : BiquadFilter(environment), frequency(environment, 10.0f, 0.0f, 15.0f), gain(environment, 0.0f, -30.0f, 30.0f),
      q(environment, 1.0f, 0.025f, 40.0f) {
    processor.resetMode = BiquadProcessor::ResetMode::firstSample;
}

void EQFilter::reset() {
    BiquadFilter::reset();
    lastTuning.reset();
}

/// The partner's design was in force, so the memory already suits the current shape.
void EQFilter::unlinked() {
    takeOverShape();
}

void EQFilter::propertyChanged(AbstractProperty& property) {
    BiquadFilter::propertyChanged(property);
    // needsDesign compares just the three control values, so a change of calculation would go
    // unnoticed if the tuning were kept.
    if (enabled || &property == &coefficientCalculation)
        lastTuning.reset();
}

// Does not restart the sections. After unlinked has called this, updateCoefficients sees no change
// of shape and the sound goes on without a break.
void EQFilter::takeOverShape() {
    lastShape = shape;
    lastSlope = slope;
    lastTuning.reset();
}

void EQFilter::updateCoefficients(int numSamples, BiquadProcessor& target) {
    const wave::Block frequencies = frequency.pull(numSamples);
    const wave::Block gains = gain.pull(numSamples);
    const wave::Block qualities = q.pull(numSamples);

    if (shape != lastShape || slope != lastSlope) {
        takeOverShape();
        target.restart();
    }

    const bool isSteady = frequencies.isConstant && gains.isConstant && qualities.isConstant;
    int runStart = 0;
    for (int i = 0; i < (isSteady ? 1 : numSamples); i += leapInterval) {
        const Tuning tuning{frequencies[i], gains[i], qualities[i]};
        if (needsDesign(tuning, i % designInterval != 0)) {
            // The old design must be appended before the new one overwrites it. Designs at samples
            // 12 and 32 of 64 give runs of 12, 20 and 32.
            appendRun(i - runStart, target);
            runStart = i;
            design(tuning);
        }
    }
    appendRun(numSamples - runStart, target);
}

// The comparison is with the last design, not the last look, so a slow drift adds up: from 10.0 a
// value of 10.08 is no leap, but 10.12 is.
bool EQFilter::needsDesign(const Tuning& tuning, bool leapsOnly) const {
    if (!lastTuning)
        return true;
    if (leapsOnly)
        return differs(tuning.log2Hz, lastTuning->log2Hz, leapOctaves);
    return differs(tuning.log2Hz, lastTuning->log2Hz, FLT_EPSILON) ||
           differs(tuning.gainDb, lastTuning->gainDb, FLT_EPSILON) || differs(tuning.q, lastTuning->q, FLT_EPSILON);
}

void EQFilter::design(const Tuning& tuning) {
    lastTuning = tuning;

    float gainDb = tuning.gainDb;
    weight = 1.0f;
    if (Prototype::hasGain(lastShape) && std::abs(gainDb) < fadeBelowDb) {
        // A gain of 0.02 dB is designed as it is with a weight of 0.4, and 0.005 dB is designed as
        // 0.01 dB with a weight of 0.1. At 0 dB the weight is 0.
        weight = std::abs(gainDb) / fadeBelowDb;
        gainDb = gainDb < 0.0f ? std::min(gainDb, -smallestGainDb) : std::max(gainDb, smallestGainDb);
    }

    const float hz = std::max(lowestHz, exp2Map(tuning.log2Hz));
    // Radians per sample: 1000 Hz at 48000 Hz gives about 0.131. The lower limit on hz keeps w
    // above 0, so its inverse exists.
    const double w = static_cast<float>(2.0 * std::numbers::pi * hz / environment().sampleRate());
    const double k = Prototype::prewarp(w);

    float quality = tuning.q;
    if (coefficientCalculation == CoefficientCalculation::bilinearCorrectedQ &&
        (lastShape == Shape::bell || lastShape == Shape::bandStop))
        quality = static_cast<float>(quality * (w / 2.0) / k);

    prototype.design(lastShape, orderOf(lastShape, lastSlope), Prototype::designQuality(lastShape, quality),
                     dbToGain(gainDb));
    prototype.setFrequency(w, 1.0 / w);

    const bool matched = coefficientCalculation == CoefficientCalculation::matched;
    std::ranges::transform(prototype.sections(), designedCoefficients.begin(), [&](const auto& section) {
        return matched ? matchSection(prototype, section) : section.toDigital(k);
    });
}

void EQFilter::appendRun(int length, BiquadProcessor& target) const {
    // Only as many entries as the design has sections are current; those behind may stem from a
    // longer one.
    target.coefficientRuns.append(length, std::span{designedCoefficients}.first(prototype.sections().size()));
    target.weightRuns.append(length, weight);
}
