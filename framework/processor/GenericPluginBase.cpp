/*
 * Holds the product facts that need more than a getter: channel count, MIDI state, parameter
 * numbers and controller targets.
 */
#include "framework/processor/GenericPluginBase.h"

#include "core/math/Rounding.h"
#include "framework/midi/ControllerMapping.h"

#include <algorithm>

GenericPluginBase::GenericPluginBase(int numChannels) : numChannels(std::clamp(numChannels, 1, maxChannels)) {}

bool GenericPluginBase::isMidiEnabled() const {
    const AbstractPluginParameter* state = features.midiStateParameter;
    // Without a state parameter MIDI counts as enabled; otherwise the value is rounded first, so
    // 0.4 still means enabled.
    return !state || static_cast<MidiState>(roundToInt(state->getValue())) == MidiState::enabled;
}

void GenericPluginBase::appendParameterNumber(const AbstractPluginParameter& parameter) {
    parameterNumbers.push_back(parameter.getIndex() + 1);
}

int GenericPluginBase::addControllerTarget(ControllerTarget& target) {
    controllerTargets.push_back(&target);
    // The size already includes the new target, hence the - 1: the first one gets firstTargetIndex
    // itself.
    return ControllerMapping::firstTargetIndex + static_cast<int>(controllerTargets.size()) - 1;
}

ControllerTarget* GenericPluginBase::findControllerTarget(int mapEntry) const {
    if (mapEntry < ControllerMapping::firstTargetIndex)
        return nullptr;
    // Reverses addControllerTarget; an entry past the last target gives null.
    const int position = mapEntry - ControllerMapping::firstTargetIndex;
    return position < std::ssize(controllerTargets) ? controllerTargets[position] : nullptr;
}
