/*
 * Removes a set that owns targets and keeps the other slots aimed at the sets they had. Slots
 * aimed at the set are released first, the base class then removes it, and slots aimed at later
 * sets are lowered by one set's targets.
 */
#include "framework/modulation/parameters/TargetParameterSetList.h"

#include "framework/modulation/parameters/ModMatrixParamController.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"

#include <algorithm>
#include <utility>

AbstractTargetSetList::AbstractTargetSetList(GenericParameterOwner& owner, std::string_view name,
                                             ModulationMatrixOwner& matrixOwner, ModulationIndices targets)
    : AbstractParameterSetList(owner, name), matrixOwner(matrixOwner), targets(targets) {}

void AbstractTargetSetList::removeSet(int index) {
    if (!canRemoveSet(index))
        return;
    const ParameterChangeBracket bracket{getOwner()};
    // Must come before the removal, since in the slot list this step can move the set to a lower
    // index.
    index = removeSlotsAimedAt(index);
    AbstractParameterSetList::removeSet(index);

    ModMatrixParamController& controller = matrixOwner.getParamController();
    const int numMoved = (getMaxActive() - index - 1) * targets.perSet;
    for (const int slot : controller.findSlotsByTargetRange(targets.firstOfSet(index + 1), numMoved))
        controller.setTarget(slot, controller.getTarget(slot) - targets.perSet);
}

int AbstractTargetSetList::removeSlotsAimedAt(int index) {
    std::vector<int> cleared;
    for (int target = targets.firstOfSet(index); target < targets.firstOfSet(index + 1); ++target)
        matrixOwner.getParamController().releaseTarget(target, cleared);

    // Without a slot list the released slots are cleared but stay where they are.
    ModulationSlotParameterSetList* slotList = matrixOwner.getSlotList();
    if (slotList == this) {
        // The set is a slot itself. It may have been aimed at its own level, and must not be removed twice.
        std::erase(cleared, index);
        // Each removed slot below the set moves it down by one. For index 5 and cleared slots 2, 5
        // and 7, slots 2 and 7 remain and the result is 4. The count must precede the move that
        // gives `cleared` away.
        index -= static_cast<int>(std::ranges::count_if(cleared, [index](int slot) { return slot < index; }));
    }
    if (slotList)
        slotList->removeClearedSlots(std::move(cleared));
    return index;
}
