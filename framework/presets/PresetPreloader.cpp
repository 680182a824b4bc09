/*
 * Buffers parameter values by position: setValue and setDefault write only to the vector, and the
 * target's parameters change only in applyValues.
 */
#include "framework/presets/PresetPreloader.h"

#include "framework/parameters/AbstractPluginParameter.h"

PresetPreloader::PresetPreloader(GenericParameterOwner& target, std::string magic)
    : PresetLoader(target, std::move(magic)), values(target.getNumParameters()) {
    // The vector starts as zeros, which need not be the defaults.
    for (int position = 0; position < target.getNumParameters(); ++position)
        setDefault(position);
}

void PresetPreloader::applyValues() const {
    for (int position = 0; position < expectedCount(); ++position)
        getTarget().getParameter(position).setValue(values[position], ChangeFlags::none);
}

void PresetPreloader::setDefault(int position) {
    values[position] = getTarget().getParameter(position).getDefault();
}
