#pragma once

#include "dynamics/parameters/ModuleParameterSet.h"

// The sets of the engine's fixed parts.

/// Stands for the audio input or the trigger input, which have no parameters.
class DynamicsEngine::InputParameterSet final : public PluginParameterSet {
public:
    using PluginParameterSet::PluginParameterSet;
};

/// One of the main values: the controls that an algorithm offers to its user.
class DynamicsEngine::MainParameterSet final : public ModuleParameterSet {
public:
    MainParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner, FixedTarget type);

    /// Its inner value is in dB for the threshold, the ratio minus 1, seconds for the times, or from 0 to 1.
    ModulationTargetParameter value;

    void configureDefaults() override;

private:
    FixedTarget type;
};
