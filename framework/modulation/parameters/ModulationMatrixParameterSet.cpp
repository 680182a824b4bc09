/*
 * Builds the parameter sets of all slots with the choice names they offer, and numbered name lists
 * for modules. The name vectors are filled before the slot sets, which all borrow them. The object
 * then enters itself in the matrix owner, where the parameter controller finds it.
 */
#include "framework/modulation/parameters/ModulationMatrixParameterSet.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

namespace {

std::vector<std::string> choiceNames(std::string_view nameOfNone, std::string_view nameList) {
    std::vector<std::string> names;
    if (!nameList.empty())
        names = splitAtCommas(nameList);
    // The name of none goes first, so item k of the list lands at choice k + 1. An empty list
    // leaves this name alone.
    names.emplace(names.begin(), nameOfNone);
    return names;
}

} // namespace

ModulationMatrixParameterSet::ModulationMatrixParameterSet(GenericParameterOwner& owner,
                                                           ModulationMatrixOwner& matrixOwner,
                                                           std::string_view sourceNameList,
                                                           std::string_view targetNameList, int firstLevelTarget)
    : sourceNames(choiceNames("< Source >", sourceNameList)), targetNames(choiceNames("< Target >", targetNameList)) {
    slotSets.reserve(numSlots);
    for (int slot = 0; slot < numSlots; ++slot) {
        // Each slot's level is a target of its own: if the first is 100, slot 3 has target 103.
        slotSets.push_back(std::make_unique<ModulationSlotParameterSet>(
            owner, matrixOwner, slot, firstLevelTarget + slot, sourceNames, targetNames));
    }
    matrixOwner.slotParameterSet = this;
}

ModulationMatrixParameterSet::~ModulationMatrixParameterSet() = default;

std::string buildNumberedNameList(std::string_view prefix, int count, std::string_view items) {
    const std::vector<std::string> itemNames = splitAtCommas(items);
    std::string list;
    std::string_view separator;
    for (int number = 1; number <= count; ++number) {
        std::string moduleName{prefix};
        // With two modules, prefix "A" gives "A1 In" and "Det" gives "Det 1 In"; with one module
        // they give "AIn" and "Det In".
        if (prefix.size() > 1)
            moduleName += ' ';
        if (count > 1)
            moduleName += formatInt(number) + ' ';
        for (const std::string& item : itemNames) {
            list.append(separator).append(moduleName).append(item);
            separator = ",";
        }
    }
    return list;
}
