/*
 * Provides the shared combinations of range, unit and curve that the module sets apply to their
 * parameters. Three scales are involved: the normalized position, the inner value and the plain
 * value that is shown. setValueCurve() links the first two and setPlainCurve() the last two; each
 * takes the forward function first and its inverse second. A pair that does not match would make a
 * value change when it is converted there and back.
 */
#include "dynamics/parameters/ModuleParameterSet.h"

#include "dsp/math/Mapping.h"
#include "dynamics/parameters/ValueCurves.h"
#include "framework/parameters/ParameterUnits.h"

#include <utility>

namespace {

// Added to the lowest ratio: a range from 0 ends at 99, one from 1 at 100.
constexpr float ratioSpan = 99.0f;

} // namespace

// Subclasses call targetParameter() and nameOf() in their member initialisers, so all three values
// have to be stored here, before any member of a subclass is built.
ModuleParameterSet::ModuleParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                                       std::string name, ModuleTargets targets)
    : PluginParameterSet(owner), matrixOwner(matrixOwner), name(std::move(name)), targets(targets) {}

void ModuleParameterSet::configureDecibels(FloatPluginParameter& parameter, float minimum, float maximum,
                                           float initial) {
    parameter.setRange(minimum, maximum, initial);
    parameter.format.setUnit(DBParameterUnit::instance());
}

void ModuleParameterSet::configureFrequency(FloatPluginParameter& parameter, float initial) {
    // `initial` is a position from 0 to 1, not a frequency. The format then gets logarithms as its
    // ends, about 2.32 and 14.87; the inner value midway, about 8.60, is shown as roughly 387 Hz.
    parameter.setRange(0.0f, 1.0f, initial);
    parameter.format.setRange(log2Map(lowestFilterHz), log2Map(highestFilterHz));
    parameter.format.setPlainCurve(exp2Map, log2Map);
    parameter.format.setUnit(HzParameterUnit::instance());
}

// Needs no plain curve, because the inner value is already in the unit shown. It sets no starting
// value.
void ModuleParameterSet::configureShortTime(FloatPluginParameter& parameter) {
    parameter.format.setValueCurve(curveFromNormalized, curveToNormalized);
    parameter.format.setRange(0.0f, longestShortTimeMs);
    parameter.format.setUnit(MsParameterUnit::instance());
    parameter.format.setTextFunction(formatMsWithSamples);
}

// Leaves the value curve and the starting value to the caller, so that times with different curves
// can share it. An inner 0.02 is shown as 20 ms.
void ModuleParameterSet::configureSeconds(FloatPluginParameter& parameter, float shortest, float longest) {
    parameter.format.setRange(shortest, longest);
    parameter.format.setPlainCurve(timesThousand, divideByThousand);
    parameter.format.setUnit(MsParameterUnit::instance());
    parameter.format.setFormat(fineFormat);
}

void ModuleParameterSet::configureAttackTime(FloatPluginParameter& parameter) {
    parameter.format.setValueCurve(powerOfFourCurve, powerOfFourCurveInverse);
    configureSeconds(parameter, 0.0f, longestEnvelopeSeconds);
}

void ModuleParameterSet::configureReleaseTime(FloatPluginParameter& parameter) {
    parameter.format.setValueCurve(releaseTimeCurve, releaseTimeCurveInverse);
    configureSeconds(parameter, 0.0f, longestEnvelopeSeconds);
}

// Sets no plain curve, so the inner value is what is shown unless the caller adds one, as the main
// ratio does.
void ModuleParameterSet::configureRatio(FloatPluginParameter& parameter, float lowest) {
    parameter.format.setValueCurve(segmentedCurveFromNormalized, segmentedCurveToNormalized);
    parameter.format.setRange(lowest, lowest + ratioSpan);
    parameter.format.setFormat("%.2f");
    parameter.format.setUnitByName(":1");
}
