/*
 * Sets the ranges, curves and texts for the modules that follow a level over time. The units
 * differ: what configureShortTime() handles has an inner value in milliseconds, while the
 * capacitor's times and smoothing hold seconds and only show milliseconds. Code that reads or
 * writes an inner value has to know which helper was used.
 */
#include "dynamics/parameters/EnvelopeParameterSets.h"

#include "dsp/math/Mapping.h"
#include "dynamics/modules/AveragingFilter.h"
#include "dynamics/parameters/ValueCurves.h"

void DynamicsEngine::PeakHoldParameterSet::configureDefaults() {
    configureShortTime(hold);
}

void DynamicsEngine::AveragingFilterParameterSet::configureDefaults() {
    power.setRange(AveragingFilter::minPower, AveragingFilter::maxPower, 1.0f);
    configureShortTime(windowSize);
}

void DynamicsEngine::ConvolverParameterSet::configureDefaults() {
    using enum SmoothingKernel::Shape;
    // `classic` is both the last value and the starting one, so a convolver does not begin at the
    // first name.
    configureChoice(shape, classic, "Triangle,Polynome,Sine,Classic", classic);
    configureShortTime(windowSize);
    smoothing.setRange(0.0f, 1.0f, 1.0f);
    offset.setRange(0.0f, 1.0f, 0.5f);
}

void DynamicsEngine::CapacitorParameterSet::configureDefaults() {
    constexpr float longestHoldSeconds = 0.1f;
    configureAttackTime(attack);
    configureReleaseTime(release);
    hold.format.setValueCurve(powerOfFourCurve, powerOfFourCurveInverse);
    // An inner 0.05 is shown as 50 ms, and the longest hold as 100 ms.
    configureSeconds(hold, 0.0f, longestHoldSeconds);
    for (FloatPluginParameter* time : {&attack, &release, &hold})
        time->format.setTextFunction(formatMsWithSamples);

    for (FloatPluginParameter* shape : {&attackShape, &releaseShape}) {
        shape->setRange(0.0f, 1.0f, 1.0f);
        shape->format.setPlainCurve(timesHundred, divideByHundred);
        shape->format.setUnitByName("% Exponential");
    }

    for (FloatPluginParameter* smoothing : {&attackSmoothing, &releaseSmoothing}) {
        smoothing->setRange(-1.0f, 1.0f, 0.0f);
        smoothing->format.setValueCurve(curveFromNormalized, curveToNormalized);
        // The ends are now seconds, so -0.5 is shown as -500 ms. The starting 0 comes from
        // setRange(), as this helper sets none.
        configureSeconds(*smoothing, -1.0f, 1.0f);
    }
}
