#pragma once

#include "framework/parameters/FloatParameterFormat.h"
#include "framework/parameters/TypedPluginParameter.h"

/// A continuous parameter, from 0 to 1 until `setRange` says otherwise. Its consumers receive the inner value.
class FloatPluginParameter : public TypedPluginParameter<float> {
public:
    FloatPluginParameter(GenericParameterOwner& owner, std::string name);

    FloatParameterFormat format;

    /// Also sets the value to the default, which the owner hears of like any change.
    void setRange(float minimum, float maximum, float newDefault);

    float getInnerValue() const { return format.valueToInner(getValue()); }
    float getPlainValue() const { return valueToPlain(getValue()); }

    bool isContinuous() const override { return true; }
    float getMin() const override { return minValue; }
    float getMax() const override { return maxValue; }
    float getDefault() const override { return defaultValue; }
    float getValue() const override { return currentValue; }

    /// NaN sets the minimum. A difference within the float epsilon is no change.
    void setValue(float value, ChangeFlags flags) override;
    void applyValue(float value) override;

    float plainToValue(float plain) const override { return format.plainToValue(plain); }
    float valueToPlain(float value) const override { return format.valueToPlain(value); }
    float normalize(float value) const override;
    float denormalize(float normalized) const override;
    std::string valueToString(float value) const override;
    std::optional<float> textToValue(std::string_view text) const override;

protected:
    /// What the consumers receive when `value` is applied.
    float appliedValue(float value) const { return format.valueToInner(value); }

private:
    float minValue = 0;
    float maxValue = 1;
    float defaultValue = 0;
    std::atomic<float> currentValue = 0;
};
