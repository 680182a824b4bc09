/*
 * Switches between two stored states, saving the current one into its slot before the other is
 * restored, so edits survive the switch.
 */
#include "framework/model/CompareStates.h"

#include "framework/model/UndoHistory.h"

#include <utility>

void GenericPlugin::CompareStates::captureFirstState() {
    if (std::exchange(firstCaptured, true))
        return;
    states.capture(active);
    copyToOther();
}

void GenericPlugin::CompareStates::toggle() {
    select(other());
    states.restore(active);
    plugin.getUndoHistory().push();
}

void GenericPlugin::CompareStates::select(int slot) {
    // Ignores the slot that is already active, and any number that is no slot.
    if (slot != other())
        return;
    states.capture(active);
    active = slot;
}

void GenericPlugin::CompareStates::copyToOther() {
    states.capture(other());
    changedSinceCopy = false;
}
