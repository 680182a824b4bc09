#pragma once

#include "product/NoctaParameters.h"

/// The product's parameters at their defaults, for build tools. Unlike a model, it reads no settings or presets and
/// installs nothing.
class DetachedParameters final : public GenericPluginBase, public NoctaParameters {
public:
    DetachedParameters() : GenericPluginBase(maxChannels), NoctaParameters(static_cast<GenericPluginBase&>(*this)) {
        setUp();
    }

    void beginParameterChange() override {}
    void endParameterChange() override {}
    void parameterChanged(int /*index*/, float /*value*/, ChangeFlags /*flags*/) override {}
};
