/*
 * Offers the slot sets as a counted list and removes the slots whose routing has been released. A
 * release runs through the parameter controller, which collects the numbers of the slots it
 * cleared; those sets are then taken out.
 */
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"

#include "framework/modulation/parameters/ModMatrixParamController.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

#include <algorithm>
#include <functional>
#include <utility>

ModulationSlotParameterSetList::ModulationSlotParameterSetList(GenericParameterOwner& owner,
                                                               ModulationMatrixOwner& matrixOwner,
                                                               std::string_view sourceNameList,
                                                               std::string_view targetNameList, int firstLevelTarget)
    : AbstractTargetSetList(owner, "Slots", matrixOwner, {.first = firstLevelTarget, .perSet = 1}),
      ModulationMatrixParameterSet(owner, matrixOwner, sourceNameList, targetNameList, firstLevelTarget) {
    numActive().setRange(numSlots, 0);
    // From here on the controller's search for a free slot and the removal of sets treat the slots
    // as a counted list.
    matrixOwner.slotList = this;
}

void ModulationSlotParameterSetList::releaseSource(int source) {
    std::vector<int> cleared;
    getMatrixOwner().getParamController().releaseSource(source, cleared);
    removeClearedSlots(std::move(cleared));
}

void ModulationSlotParameterSetList::removeClearedSlots(std::vector<int> cleared) {
    // From the top, so that the numbers of those still to go do not change.
    std::ranges::sort(cleared, std::greater{});
    // `removeSet` also takes out any slot still aimed at the level of the removed one. Such a slot
    // must be in the list already, or its removal would shift the numbers still to come.
    for (const int slot : cleared)
        removeSet(slot);
}
