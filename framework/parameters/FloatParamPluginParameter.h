#pragma once

#include "framework/parameters/FloatPluginParameter.h"

#include <vector>

class FloatParameter;
class FloatParameterBus;
class FloatParameterSource;

/// A continuous parameter that ramps smoothed values in the audio graph to its inner value.
class FloatParamPluginParameter : public FloatPluginParameter {
public:
    using FloatPluginParameter::FloatPluginParameter;

    /// The target is borrowed. It follows the values applied from now on, with the automatic ramp.
    void addTarget(FloatParameter& target);
    void addTarget(FloatParameterSource& target);
    void addTarget(FloatParameterBus& target);

    void applyValue(float value) override;

private:
    std::vector<FloatParameter*> targets;
};
