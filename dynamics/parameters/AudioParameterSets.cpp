/*
 * Gives the filter, saturator, crossover, delay and VCA parameters their ranges, value names and
 * starting values, mostly through the helpers of ModuleParameterSet. In a choice the names belong
 * to the values by position, from 0 to the last value passed, so a list of names and its
 * enumeration have to change together. The filter frequencies also act when a value is applied:
 * they turn their filters on or off.
 */
#include "dynamics/parameters/AudioParameterSets.h"

#include "dynamics/modules/VCA.h"

#include <utility>

DynamicsEngine::FilterParameterSet::FilterFreqTargetParameter::FilterFreqTargetParameter(
    GenericParameterOwner& owner, std::string name, ModulationMatrixOwner& matrixOwner, int targetIndex,
    EQFilter::Shape side)
    : ModulationTargetParameter(owner, std::move(name), matrixOwner, targetIndex), side(side) {}

void DynamicsEngine::FilterParameterSet::FilterFreqTargetParameter::applyValue(float value) {
    ModulationTargetParameter::applyValue(value);
    // The comparison below is exact, so the switches go off only at the very end of the range: a
    // low-pass just under its maximum keeps its filters on.
    const float wideOpen = side == EQFilter::Shape::lowPass ? getMax() : getMin();
    for (Property<bool>* enabled : switches)
        enabled->assign(value != wideOpen);
}

void DynamicsEngine::FilterParameterSet::configureDefaults() {
    using enum EQFilter::Slope;
    configureFrequency(lowPassFreq, 1.0f);
    configureFrequency(highPassFreq, 0.0f);
    // The last value comes first and the starting one second, so a new set begins at 12.
    slope.setRange(db48, db12);
    slope.setValueList({db6, db12, db24, db48});
    slope.setValueNames("6,12,24,48");
    configureChoice(solo, true, "Off,On");
}

void DynamicsEngine::SaturatorParameterSet::configureDefaults() {
    configureDecibels(drive, -36.0f, 36.0f, 0.0f);
    configureChoice(transferFunction, WaveShaper::TransferFunction::rectify,
                    "ArcTan,Exp,DivAbs,DivRootSquare,TanHyperbolic,ErrorFunction,Sine,PolynomeOrder2,PolynomeOrder3,"
                    "PolynomeOrder4,PolynomeOrder5,Tube,Triode,Rectify");
}

void DynamicsEngine::CrossoverParameterSet::configureDefaults() {
    configureFrequency(frequency, 1.0f);
    configureChoice(processingMode, CrossoverFilter::Processing::subtract, "Filters,Subtract");
}

void DynamicsEngine::DelayParameterSet::configureDefaults() {
    configureShortTime(delay);
}

void DynamicsEngine::VCAParameterSet::configureDefaults() {
    configureShortTime(lookAhead);
    // The second `true` is the starting value, so look-ahead begins enabled, while the other
    // configureChoice() calls here begin at their first name.
    configureChoice(lookAheadEnabled, true, "Disabled,Enabled", true);
    configureChoice(domain, VCA::amplitudeInverseDomain, "Amplitude,dB,Amplitude Inverse");
    numConvolvers.setRange(maxConvolvers, 0);
}
