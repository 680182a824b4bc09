/*
 * Defines the parameters of one slot and carries their values into the matrix. Source, target,
 * bypass and invert each hold a small function that writes one property of the slot record, while
 * the level writes the base value of a modulation target. Applying a value reaches the matrix only
 * while the owner has one.
 */
#include "framework/modulation/parameters/ModulationSlotParameterSet.h"

#include "core/text/NumberText.h"
#include "dsp/math/Mapping.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

namespace {

using Slot = ModulationMatrix::Slot;

// Slots count from 0 and their names from 1: slot 0 is "Slot 1".
std::string slotName(int slot) {
    return "Slot " + formatInt(slot + 1);
}

std::string parameterName(int slot, std::string_view word) {
    return slotName(slot).append(" ").append(word);
}

void offerChoices(IndexedPluginParameter<int>& parameter, std::span<const std::string> names) {
    // The highest choice is one less than the number of names: three names allow 0 to 2, where 0
    // is none.
    parameter.setRange(static_cast<int>(names.size()) - 1, 0);
    parameter.shareValueNames(names);
}

} // namespace

template <typename T>
ModulationSlotParameterSet::Parameter<T>::Parameter(ModulationSlotParameterSet& set, std::string_view word,
                                                    SlotSetter setter)
    : IndexedPluginParameter<T>(set, parameterName(set.slot, word)), set(set), setter(setter) {}

template <typename T>
void ModulationSlotParameterSet::Parameter<T>::applyValue(float value) {
    IndexedPluginParameter<T>::applyValue(value);
    // The base class has applied the value by now, so without a matrix the parameter is still up
    // to date. The slot gets the value converted to the parameter's own type.
    if (const ModulationMatrix* matrix = set.matrixOwner.getMatrix())
        setter(matrix->getSlot(set.slot), this->appliedValue(value));
}

// The header declares these two instantiations `extern`, so they must be made here, where the
// member bodies are visible; other files would not link without them.
template class ModulationSlotParameterSet::Parameter<int>;
template class ModulationSlotParameterSet::Parameter<bool>;

// The setters undo the shift by one, so choice 0 reaches the slot as -1. The level gets its full
// name here, because its class, unlike `Parameter`, does not add the slot's name itself.
ModulationSlotParameterSet::ModulationSlotParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                                                       int slot, int levelTarget,
                                                       std::span<const std::string> sourceNames,
                                                       std::span<const std::string> targetNames)
    : PluginParameterSet(owner, slotName(slot)), matrixOwner(matrixOwner), slot(slot),
      source(*this, "Source", [](Slot& record, int choice) { record.setSource(fromChoice(choice)); }),
      level(*this, parameterName(slot, "Level"), matrixOwner, levelTarget),
      bypass(*this, "Bypassed", [](Slot& record, bool bypassed) { record.setBypassed(bypassed); }),
      invert(*this, "Inverted", [](Slot& record, bool inverted) { record.setInverted(inverted); }),
      target(*this, "Target", [](Slot& record, int choice) { record.setTarget(fromChoice(choice)); }) {
    offerChoices(source, sourceNames);
    bypass.setValueNames("Normal,Bypassed");
    invert.setValueNames("Normal,Inverted");
    offerChoices(target, targetNames);
}

void ModulationSlotParameterSet::configureDefaults() {
    level.setRange(0, 1, defaultLevel);
    level.format.setValueCurve(curveFromNormalized, curveToNormalized);
}
