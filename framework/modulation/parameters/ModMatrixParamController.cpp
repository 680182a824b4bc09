/*
 * Implements the matrix's controller interface on the slots' parameters: a read decodes a
 * parameter and a write goes through one, so nothing here touches the matrix directly. Sources and
 * targets are stored shifted by one, and levels are exchanged as inner values. Taking a free slot
 * also raises the list's count when the slots form a counted list.
 */
#include "framework/modulation/parameters/ModMatrixParamController.h"

#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"

ModMatrixParamController::ModMatrixParamController(const ModulationMatrixOwner& matrixOwner)
    : Controller(matrixOwner.getModulationLayout()), matrixOwner(matrixOwner) {
    // The default is a parameter value, while this class deals in inner values. Slot 0's format
    // converts it, which is why the slot parameters must exist before this constructor runs.
    defaultLevel = parametersOf(0).level.format.valueToInner(ModulationSlotParameterSet::defaultLevel);
}

ModulationSlotParameterSet& ModMatrixParamController::parametersOf(int slot) const {
    return matrixOwner.getSlotParameterSet()->getSlotSet(slot);
}

// Any slot's set passes the bracket on to the owner of them all.
void ModMatrixParamController::beginChange() {
    parametersOf(0).beginParameterChange();
}

void ModMatrixParamController::endChange() {
    parametersOf(0).endParameterChange();
}

int ModMatrixParamController::getSource(int slot) const {
    // A stored 0 comes out as -1, meaning none, and a stored 3 as source 2.
    return ModulationSlotParameterSet::fromChoice(parametersOf(slot).source.getRawValue());
}

int ModMatrixParamController::getTarget(int slot) const {
    return ModulationSlotParameterSet::fromChoice(parametersOf(slot).target.getRawValue());
}

float ModMatrixParamController::getLevel(int slot) const {
    return parametersOf(slot).level.getInnerValue();
}

bool ModMatrixParamController::isBypassed(int slot) const {
    return parametersOf(slot).bypass.getRawValue();
}

bool ModMatrixParamController::isInverted(int slot) const {
    return parametersOf(slot).invert.getRawValue();
}

void ModMatrixParamController::setSource(int slot, int source) {
    parametersOf(slot).source.setRawValue(ModulationSlotParameterSet::toChoice(source));
}

void ModMatrixParamController::setTarget(int slot, int target) {
    parametersOf(slot).target.setRawValue(ModulationSlotParameterSet::toChoice(target));
}

void ModMatrixParamController::setLevel(int slot, float level) {
    ModulationTargetParameter& parameter = parametersOf(slot).level;
    // Mirrors `getLevel`: the caller's inner value is converted back before it is stored.
    parameter.setValue(parameter.format.innerToValue(level), ChangeFlags::none);
}

void ModMatrixParamController::setBypassed(int slot, bool bypassed) {
    parametersOf(slot).bypass.setRawValue(bypassed);
}

void ModMatrixParamController::setInverted(int slot, bool inverted) {
    parametersOf(slot).invert.setRawValue(inverted);
}

int ModMatrixParamController::findFreeSlot() {
    ModulationSlotParameterSetList* list = matrixOwner.getSlotList();
    if (!list)
        return Controller::findFreeSlot();
    // The active slots lie at the front, so their count is also the index of the next one. With 3
    // active, slot 3 is returned and the count becomes 4; with all 80 active the result is `none`.
    const int slot = list->getNumActive();
    if (slot >= list->getNumSets())
        return none;
    list->numActive().setRawValue(slot + 1);
    return slot;
}
