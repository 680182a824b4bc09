/*
 * Gives access to the modulation matrix by slot number and finds the slots that feed a target. The
 * getters and setters pass straight through to the matrix and keep no copy, so a change is seen by
 * the next read.
 */
#include "framework/modulation/InternalController.h"

#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/MatrixTarget.h"

int InternalController::getSource(int slot) const {
    return matrix.getSlot(slot).getSource();
}

int InternalController::getTarget(int slot) const {
    return matrix.getSlot(slot).getTarget();
}

// A slot's level is itself a modulation target, so this is its base value, the same one that
// `setLevel` writes.
float InternalController::getLevel(int slot) const {
    return matrix.getSlot(slot).getLevelTarget().getBaseValue();
}

bool InternalController::isBypassed(int slot) const {
    return matrix.getSlot(slot).isBypassed();
}

bool InternalController::isInverted(int slot) const {
    return matrix.getSlot(slot).isInverted();
}

void InternalController::setSource(int slot, int source) {
    matrix.getSlot(slot).setSource(source);
}

void InternalController::setTarget(int slot, int target) {
    matrix.getSlot(slot).setTarget(target);
}

void InternalController::setLevel(int slot, float level) {
    matrix.getSlot(slot).getLevelTarget().setBaseValue(level);
}

void InternalController::setBypassed(int slot, bool bypassed) {
    matrix.getSlot(slot).setBypassed(bypassed);
}

void InternalController::setInverted(int slot, bool inverted) {
    matrix.getSlot(slot).setInverted(inverted);
}

// Entries equal to `none` are skipped. The slots come in the order of the wanted targets, and a
// target listed twice adds its slots twice.
auto InternalController::findSlotsByTargets(std::span<const int> wanted) const -> SlotList {
    SlotList found;
    for (const int target : wanted) {
        if (target == none)
            continue;
        for (const ModulationMatrix::Slot* slot : matrix.getTarget(target).getSlots())
            found.push_back(slot->getIndex());
    }
    return found;
}

auto InternalController::findSlotsByTarget(int target) const -> SlotList {
    return findSlotsByTargets({&target, 1});
}

void InternalController::visitTarget(int target) {
    // When `markVisited` returns false, the walk ends here, before any slot of this target is
    // visited.
    if (!markVisited(target))
        return;
    for (const ModulationMatrix::Slot* slot : matrix.getTarget(target).getSlots())
        visitSlot(slot->getIndex());
}
