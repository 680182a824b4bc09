#pragma once

#include "framework/modulation/parameters/ModulationMatrixParameterSet.h"
#include "framework/modulation/parameters/TargetParameterSetList.h"

#include <vector>

/// The slots' parameters as the counted list "Slots". Each set owns one target: its slot's level.
class ModulationSlotParameterSetList : public AbstractTargetSetList, public ModulationMatrixParameterSet {
public:
    /// The names are comma-separated lists in the matrix's order.
    ModulationSlotParameterSetList(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                                   std::string_view sourceNameList, std::string_view targetNameList,
                                   int firstLevelTarget);

    int getNumSets() const override { return numSlots; }
    ModulationSlotParameterSet& getSet(int index) const override { return getSlotSet(index); }

    /// Removes the slots that use a source or feed it, and those that modulate their levels.
    void releaseSource(int source);
    /// Removes slots that have been cleared. The numbers are those before the call, in any order.
    void removeClearedSlots(std::vector<int> cleared);
};
