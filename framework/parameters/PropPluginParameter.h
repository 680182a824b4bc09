#pragma once

#include "core/object/Property.h"
#include "framework/parameters/FloatPluginParameter.h"
#include "framework/parameters/IndexedPluginParameter.h"

#include <vector>

/// A parameter of class `Base` that also writes each applied value into the properties bound to it.
template <typename BoundProperty, typename Base>
class GenericPropPluginParameter : public Base {
public:
    using Base::Base;

    /// The property is borrowed. It receives the values applied from now on, after the listeners.
    void bind(BoundProperty& property) { boundProperties.push_back(&property); }
    void unbind(const BoundProperty& property) { std::erase(boundProperties, &property); }

    void applyValue(float value) override {
        Base::applyValue(value);
        for (BoundProperty* property : boundProperties)
            property->assign(this->appliedValue(value));
    }

private:
    std::vector<BoundProperty*> boundProperties;
};

template <typename T>
using PropPluginParameter = GenericPropPluginParameter<Property<T>, IndexedPluginParameter<T>>;
using FloatPropPluginParameter = GenericPropPluginParameter<Property<float>, FloatPluginParameter>;
using LimFloatPropPluginParameter = GenericPropPluginParameter<LimitedProperty<float>, FloatPluginParameter>;
