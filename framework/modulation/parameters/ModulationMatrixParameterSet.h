#pragma once

#include "framework/modulation/parameters/ModulationSlotParameterSet.h"

#include <memory>
#include <string>
#include <vector>

/// The parameters of all slots of a matrix, whose layout must have as many.
class ModulationMatrixParameterSet {
public:
    static constexpr int numSlots = 80;

    /// The names are comma-separated lists in the matrix's order.
    ModulationMatrixParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                                 std::string_view sourceNameList, std::string_view targetNameList,
                                 int firstLevelTarget);
    ModulationMatrixParameterSet(const ModulationMatrixParameterSet&) = delete;
    ModulationMatrixParameterSet& operator=(const ModulationMatrixParameterSet&) = delete;
    ~ModulationMatrixParameterSet();

    ModulationSlotParameterSet& getSlotSet(int slot) const { return *slotSets[static_cast<std::size_t>(slot)]; }

private:
    std::vector<std::string> sourceNames;
    std::vector<std::string> targetNames;
    std::vector<std::unique_ptr<ModulationSlotParameterSet>> slotSets;
};

/// Names the items of `count` modules, comma-separated: ("Det", 2, "In,Knee") gives
/// "Det 1 In,Det 1 Knee,Det 2 In,Det 2 Knee". A single module gets no number, and a prefix of one letter no blank.
std::string buildNumberedNameList(std::string_view prefix, int count, std::string_view items);
