#include "framework/parameters/FloatPluginParameter.h"

#include <cfloat>
#include <cmath>
#include <utility>

static_assert(std::atomic<float>::is_always_lock_free, "the audio thread reads and sets values");

FloatPluginParameter::FloatPluginParameter(GenericParameterOwner& owner, std::string name)
    : TypedPluginParameter(owner, Kind::floating, std::move(name)), format(*this) {}

void FloatPluginParameter::setRange(float minimum, float maximum, float newDefault) {
    minValue = minimum;
    maxValue = maximum;
    defaultValue = newDefault;
    setValue(newDefault, ChangeFlags::none);
}

void FloatPluginParameter::setValue(float value, ChangeFlags flags) {
    const float clamped = clampToRange(value);
    if (std::abs(clamped - currentValue) <= FLT_EPSILON)
        return;
    currentValue = clamped;
    getOwner().parameterChanged(getIndex(), clamped, flags);
}

void FloatPluginParameter::applyValue(float value) {
    assignToListeners(appliedValue(value));
}

float FloatPluginParameter::normalize(float value) const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
}

float FloatPluginParameter::denormalize(float normalized) const {
    return (maxValue - minValue) * normalized + minValue;
}

std::string FloatPluginParameter::valueToString(float value) const {
    return format.formatValueText(value);
}

std::optional<float> FloatPluginParameter::textToValue(std::string_view text) const {
    return format.parseValueText(text);
}
