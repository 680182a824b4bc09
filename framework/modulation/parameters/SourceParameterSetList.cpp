/*
 * Removes a set that owns sources without disturbing the routing of the others. Slots tied to its
 * sources go first, the base class then removes the set and re-aims targets, and slots fed by
 * later sets follow last. One change bracket encloses it all.
 */
#include "framework/modulation/parameters/SourceParameterSetList.h"

#include "framework/modulation/parameters/ModMatrixParamController.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"

AbstractSourceSetList::AbstractSourceSetList(GenericParameterOwner& owner, std::string_view name,
                                             ModulationMatrixOwner& matrixOwner, ModulationIndices targets,
                                             ModulationIndices sources)
    : AbstractTargetSetList(owner, name, matrixOwner, targets), sources(sources) {}

void AbstractSourceSetList::removeSet(int index) {
    if (!canRemoveSet(index))
        return;
    const ParameterChangeBracket bracket{getOwner()};
    for (int source = sources.firstOfSet(index); source < sources.firstOfSet(index + 1); ++source)
        getMatrixOwner().getSlotList()->releaseSource(source);
    AbstractTargetSetList::removeSet(index);

    ModMatrixParamController& controller = getMatrixOwner().getParamController();
    // With first source 10, 2 per set, a maximum of 4 sets and set 1 removed, sources 14 to 17
    // move: a slot on 15 is set to 13.
    const int numMoved = (getMaxActive() - index - 1) * sources.perSet;
    for (const int slot : controller.findSlotsBySourceRange(sources.firstOfSet(index + 1), numMoved))
        controller.setSource(slot, controller.getSource(slot) - sources.perSet);
}
