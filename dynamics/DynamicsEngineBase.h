#pragma once

#include "framework/parameters/GenericParameterOwner.h"
#include "framework/parameters/ParameterList.h"

#include <string_view>

/// Numbers the parameters of an engine, which either stands alone or is part of another parameter owner.
class DynamicsEngineBase : public GenericParameterOwner {
public:
    /// The first four bytes of an algorithm block.
    static constexpr std::string_view identity = "ODyn";

    int getNumParameters() const override { return parameters.size(); }
    AbstractPluginParameter& getParameter(int index) const override { return parameters[index]; }

    /// With a parent, the parameter is registered there too, and takes the parent's index.
    int addParameter(AbstractPluginParameter& parameter) override {
        const int index = parameters.appendParameter(parameter);
        return parentOwner != nullptr ? parentOwner->addParameter(parameter) : index;
    }

protected:
    explicit DynamicsEngineBase(GenericParameterOwner* parent) : parentOwner(parent) {}

    /// Null for an engine that stands alone.
    [[nodiscard]] GenericParameterOwner* parent() const { return parentOwner; }

private:
    ParameterList parameters{*this};
    GenericParameterOwner* parentOwner;
};
