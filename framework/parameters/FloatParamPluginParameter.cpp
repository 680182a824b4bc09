#include "framework/parameters/FloatParamPluginParameter.h"

#include "dsp/smoothing/FloatParameterBus.h"

void FloatParamPluginParameter::addTarget(FloatParameter& target) {
    targets.push_back(&target);
}

void FloatParamPluginParameter::addTarget(FloatParameterSource& target) {
    addTarget(target.parameter);
}

void FloatParamPluginParameter::addTarget(FloatParameterBus& target) {
    addTarget(target.parameter());
}

void FloatParamPluginParameter::applyValue(float value) {
    FloatPluginParameter::applyValue(value);
    const float inner = appliedValue(value);
    for (FloatParameter* target : targets)
        target->setValue(inner, FloatParameter::automaticRamp);
}
