#pragma once

#include "dynamics/DynamicsEngine.h"
#include "framework/modulation/parameters/ModulationTargetParameter.h"
#include "framework/parameters/PropPluginParameter.h"
#include "framework/parameters/sets/PluginParameterSet.h"

#include <string>

/// The parameters of one module of the engine. A subclass declares them as members, in the order in which
/// algorithm blocks store them.
///
/// A parameter either gives the base value of one of the module's targets, which the slots then modulate, or is
/// bound to a property of the module's nodes.
class ModuleParameterSet : public PluginParameterSet {
public:
    /// `name` is what the names of the parameters begin with, such as "Detector 2".
    ModuleParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner, std::string name,
                       ModuleTargets targets);

protected:
    template <typename Parameter = ModulationTargetParameter, typename Target, typename... Arguments>
    Parameter targetParameter(std::string_view suffix, Target target, Arguments... arguments) {
        return Parameter{*this, nameOf(suffix), matrixOwner, targets[target], arguments...};
    }

    [[nodiscard]] std::string nameOf(std::string_view suffix) const { return name + std::string{suffix}; }

    // The ranges and formats that several kinds share.

    static void configureDecibels(FloatPluginParameter& parameter, float minimum, float maximum, float initial);
    /// 5 Hz to 30 kHz; the inner value is the base-2 logarithm.
    static void configureFrequency(FloatPluginParameter& parameter, float initial);
    /// 0 to 50 ms, also as the inner value.
    static void configureShortTime(FloatPluginParameter& parameter);
    /// A time shown in milliseconds, whose inner value is in seconds.
    static void configureSeconds(FloatPluginParameter& parameter, float shortest, float longest);
    /// 0 to 10 seconds.
    static void configureAttackTime(FloatPluginParameter& parameter);
    static void configureReleaseTime(FloatPluginParameter& parameter);
    /// Inner values from `lowest` to 99 above it.
    static void configureRatio(FloatPluginParameter& parameter, float lowest);

    /// For the values from 0 to `last`.
    template <typename T>
    static void configureChoice(IndexedPluginParameter<T>& parameter, T last, std::string_view names, T initial = {}) {
        parameter.setRange(last, initial);
        parameter.setValueNames(names);
    }

    /// Shows enough decimals for the smallest settings.
    static constexpr std::string_view fineFormat = "%.5f";

private:
    ModulationMatrixOwner& matrixOwner;
    std::string name;
    ModuleTargets targets;
};
