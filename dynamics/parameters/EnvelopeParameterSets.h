/*
 * Lists the settings of peak holds, averaging filters, convolvers and capacitors. The durations
 * are all modulation targets, so a slot can move them around the base value kept here. The
 * averaging filter's power and the convolver's shape are bound to properties instead. Ranges and
 * units are not visible in the declarations: configureDefaults() assigns them once the members
 * exist.
 */
#pragma once

#include "dsp/convolution/SmoothingKernel.h"
#include "dynamics/parameters/ModuleParameterSet.h"

// The sets of the modules that smooth a level over time.

class DynamicsEngine::PeakHoldParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    ModulationTargetParameter hold = targetParameter(" Hold", PeakHoldTarget::hold);

    void configureDefaults() override;
};

class DynamicsEngine::AveragingFilterParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // Bound to a property, so slots cannot modulate it, unlike the convolver's power, which is a
    // target.
    LimFloatPropPluginParameter power{*this, nameOf(" Power")};
    ModulationTargetParameter windowSize = targetParameter(" Window Size", AveragingFilterTarget::windowSize);

    void configureDefaults() override;
};

/// Describes a `SmoothingKernel`.
class DynamicsEngine::ConvolverParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    // Together with the targets below it describes one kernel; only the shape is out of reach for
    // the slots.
    PropPluginParameter<SmoothingKernel::Shape> shape{*this, nameOf(" Shape")};
    ModulationTargetParameter windowSize = targetParameter(" Window Size", ConvolverTarget::windowSize);
    ModulationTargetParameter smoothing = targetParameter(" Smoothing", ConvolverTarget::smoothing);
    ModulationTargetParameter offset = targetParameter(" Offset", ConvolverTarget::offset);
    ModulationTargetParameter power = targetParameter(" Power", ConvolverTarget::power);

    void configureDefaults() override;
};

// Attack and release each have a time, a shape and a smoothing, which configureDefaults() treats
// in pairs so that both sides keep the same ranges. There is a single hold.
class DynamicsEngine::CapacitorParameterSet final : public ModuleParameterSet {
public:
    using ModuleParameterSet::ModuleParameterSet;

    ModulationTargetParameter attack = targetParameter(" Attack", CapacitorTarget::attack);
    // Its target goes by the name attackCurve. The inner value runs from 0 to 1 and starts at 1,
    // shown as 100 % Exponential.
    ModulationTargetParameter attackShape = targetParameter(" Attack Shape", CapacitorTarget::attackCurve);
    // Can be negative: from -1 to 1 second, starting at 0.
    ModulationTargetParameter attackSmoothing = targetParameter(" Attack Smoothing", CapacitorTarget::attackSmoothing);
    ModulationTargetParameter release = targetParameter(" Release", CapacitorTarget::release);
    ModulationTargetParameter releaseShape = targetParameter(" Release Shape", CapacitorTarget::releaseCurve);
    ModulationTargetParameter releaseSmoothing =
        targetParameter(" Release Smoothing", CapacitorTarget::releaseSmoothing);
    // Ends at 0.1 seconds, far below the 10 seconds of attack and release.
    ModulationTargetParameter hold = targetParameter(" Hold", CapacitorTarget::hold);

    void configureDefaults() override;
};
