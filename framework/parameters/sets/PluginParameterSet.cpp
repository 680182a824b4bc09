/*
 * Keeps the set's parameters by position for copying and resetting, while registrations and
 * changes go up to the owner.
 */
#include "framework/parameters/sets/PluginParameterSet.h"

PluginParameterSet::PluginParameterSet(GenericParameterOwner& owner, std::string_view name)
    : owner(owner), setId(owner.registerSet(name)), parameters(*this) {}

void PluginParameterSet::copyValuesFrom(const PluginParameterSet& other) {
    // Values pair up by position, so `other` needs at least as many parameters as this set.
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i].setValue(other.parameters[i].getValue(), ChangeFlags::none);
}

void PluginParameterSet::resetToDefaults() {
    for (AbstractPluginParameter* parameter : parameters)
        parameter->setValue(parameter->getDefault(), ChangeFlags::none);
}

void PluginParameterSet::parameterChanged(int index, float value, ChangeFlags flags) {
    owner.parameterChanged(index, value, flags);
}

// Returns the index given by the owner, not the position in this set.
int PluginParameterSet::addParameter(AbstractPluginParameter& parameter) {
    parameters.appendParameter(parameter);
    return owner.addParameter(parameter);
}
