/*
 * Describes the settings of detectors, converters, transfer curves, mixers, operators and
 * constants. Quantities such as threshold, ratio and mix are targets that slots can move, while
 * choices such as purpose, knee style and operation are bound to properties. The sets hold
 * settings only and do no calculation of their own. Each configureDefaults() supplies the ranges,
 * which the declarations do not show.
 */
#pragma once

#include "dsp/levels/DBConverter.h"
#include "dsp/levels/TransferCurveProcessor.h"
#include "dsp/mixing/Mixer.h"
#include "dynamics/modules/Detector.h"
#include "dynamics/parameters/ModuleParameterSet.h"

// The sets of the modules that measure levels and calculate with them.

/// A `Detector` with the stereo link and the RMS window ahead of it.
class DynamicsEngine::DetectorParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // 0 is peak and 1 is RMS. The RMS window is a separate parameter and can be set in either
    // mode.
    PropPluginParameter<int> mode{*this, nameOf(" Mode")};
    ModulationTargetParameter rmsWindow = targetParameter(" RMS Window", DetectorTarget::rmsWindow);
    PropPluginParameter<Detector::Purpose> purpose{*this, nameOf(" Purpose")};
    // 0 is amplitude and 1 is dB, by the order of the names in configureDefaults().
    PropPluginParameter<int> domain{*this, nameOf(" Domain")};
    ModulationTargetParameter knee = targetParameter(" Knee", DetectorTarget::knee);
    PropPluginParameter<Detector::KneeStyle> kneeStyle{*this, nameOf(" Knee Style")};
    // The inner value runs from -1 to 1, so code that writes it must not take 0 for the lowest
    // setting: 0 is the middle.
    ModulationTargetParameter stereoLink = targetParameter(" Stereo Link", DetectorTarget::link);
    ModulationTargetParameter threshold = targetParameter(" Threshold", DetectorTarget::threshold);
    ModulationTargetParameter hysteresis = targetParameter(" Hysteresis", DetectorTarget::hysteresis);
    // Never below 1 as a base value. Slots add to it, so they have to bring a difference: 3 on top
    // of 1 makes 4.
    ModulationTargetParameter ratio = targetParameter(" Ratio", DetectorTarget::ratio);
    ModulationTargetParameter limit = targetParameter(" Limit", DetectorTarget::limit);

    void configureDefaults() override;
};

// Chooses among four conversions: amplitude to dB and back, each also in a GC form. It has no
// target, so slots cannot modulate this set.
class DynamicsEngine::ConverterParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    PropPluginParameter<DBConverter::Conversion> conversion{*this, nameOf(" Conversion")};

    void configureDefaults() override;
};

// The function, Exp or Power, is a choice bound to a property; only the strength can be modulated.
class DynamicsEngine::TransferCurveParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    PropPluginParameter<TransferCurveProcessor::Function> function{*this, nameOf(" Function")};
    ModulationTargetParameter strength = targetParameter(" Strength", TransferCurveTarget::strength);

    void configureDefaults() override;
};

/// A blend from the first input (-1) to the second (1).
class DynamicsEngine::MixerParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // Starts at 0, midway between the two inputs.
    ModulationTargetParameter mix = targetParameter(" Mix", MixerTarget::mix);

    void configureDefaults() override;
};

/// The maximum, minimum, product or quotient of two inputs.
class DynamicsEngine::OperatorParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    PropPluginParameter<Mixer::Operation> operation{*this, nameOf(" Operation")};

    void configureDefaults() override;
};

/// A value that slots can both read and modulate.
class DynamicsEngine::ConstantParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // Held in dB from -60 to 60. With its empty suffix it is simply called "Constant 1" and so on.
    ModulationTargetParameter value = targetParameter("", ConstantTarget::value);

    void configureDefaults() override;
};
