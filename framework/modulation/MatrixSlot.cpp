/*
 * Keeps a slot's state and scale in step with the routing. A changed source, target or bypass
 * leads to `updateState`, which runs the controller's cycle check, chooses between global and per
 * voice, and passes the result on to the slot whose level is being modulated. Scales travel the
 * other way, from a slot to those that modulate it. While a batch is open both stop at a pending
 * mark, which `flushUpdate` picks up later.
 */
#include "framework/modulation/MatrixSlot.h"

#include "framework/modulation/MatrixController.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/Scope.h"

#include <utility>

namespace {

int validOrNone(int number, int count) {
    return number >= 0 && number < count ? number : ModulationLayout::none;
}

} // namespace

ModulationMatrix::Slot::Slot(ModulationMatrix& matrix, int index)
    : matrix(matrix), levelTarget(matrix.getTarget(matrix.layout.firstLevelTarget + index)), index(index) {
    levelTarget.setLevelSlot(*this);
}

void ModulationMatrix::Slot::setSource(int newSource) {
    // Done before the comparison, so an invalid number given to a slot without a source counts as
    // no change.
    newSource = validOrNone(newSource, matrix.layout.getNumSources());
    if (newSource == source)
        return;
    source = newSource;
    updateState({.rescale = true});
    refreshOthers();
}

void ModulationMatrix::Slot::setTarget(int newTarget) {
    newTarget = validOrNone(newTarget, matrix.layout.numTargets);
    if (newTarget == target)
        return;
    // Must run while `target` still holds the old number, which `leaveTarget` reads.
    if (target != none)
        leaveTarget();
    target = newTarget;
    // The slot has to be in the target's list before `updateState`, which derives the target's
    // per-voice state from that list.
    if (target != none)
        matrix.getTarget(target).addSlot(*this);
    updateState({.rescale = true, .refreshTarget = true});
    refreshOthers();
}

void ModulationMatrix::Slot::leaveTarget() {
    Target& old = matrix.getTarget(target);
    // Removed first, so that the slot modulated here may turn global if this was its last
    // per-voice modulator.
    old.removeSlot(*this);
    Slot* modulated = old.getLevelSlot();
    if (modulated && modulated->state != State::inactive)
        modulated->updateState({});
    old.updateAllGlobal();
}

void ModulationMatrix::Slot::setBypassed(bool newBypassed) {
    // Other slots need no refresh, because a bypassed slot still counts towards cycles.
    if (std::exchange(bypassed, newBypassed) != newBypassed)
        updateState({.rescale = true});
}

void ModulationMatrix::Slot::setInverted(bool newInverted) {
    if (std::exchange(inverted, newInverted) != newInverted)
        updateScale();
}

void ModulationMatrix::Slot::flushUpdate() {
    if (std::exchange(pending, false) || isWaiting())
        updateState({.rescale = true, .refreshTarget = true});
}

bool ModulationMatrix::Slot::deferUpdate() {
    if (matrix.updateLock == 0)
        return false;
    pending = true;
    matrix.pendingUpdate = true;
    return true;
}

void ModulationMatrix::Slot::updateState(Update update) {
    // Comes before the deferral, so that targets at rest are computed again even while a batch is
    // open.
    matrix.invalidateTargets();
    if (deferUpdate())
        return;

    // While a batch is being flushed, a slot that waits for its turn can be active and yet have lost its source.
    const State old = state;
    const bool active =
        update.keepActivity ? old != State::inactive && isComplete() : matrix.getController().isSlotConnectable(index);
    state = active ? stateWhenActive() : State::inactive;

    // What matters to the target is only whether the slot is per voice: a change from inactive to
    // global leaves that alone, one from global to per voice does not.
    if (target != none && (update.refreshTarget || (old == State::perVoice) != (state == State::perVoice))) {
        Target& aimedAt = matrix.getTarget(target);
        Slot* modulated = aimedAt.getLevelSlot();
        // Only its modulators changed, not the routing, so the cycle check is not repeated.
        if (modulated && modulated->state != State::inactive)
            modulated->updateState({.keepActivity = true});
        aimedAt.updateAllGlobal();
    }

    // `updateScale` skips inactive slots, so a slot that was inactive may have an outdated scale.
    if (update.rescale || old == State::inactive)
        updateScale();
}

ModulationMatrix::Slot::State ModulationMatrix::Slot::stateWhenActive() const {
    return matrix.globalScope->hasSource(source) && !levelTarget.hasPerVoiceSlot() ? State::global : State::perVoice;
}

void ModulationMatrix::Slot::updateScale() {
    if (deferUpdate() || state == State::inactive || !isComplete())
        return;
    const float scale = matrix.getTarget(target).scaleForSource(matrix.layout.getSource(source).group);
    levelTarget.setScale(inverted ? -scale : scale);
    // A modulator's scale contains this one. If the target's factor is 100 and the slot is
    // inverted, its level gets -100, and a modulator with factor 1 for that level gets -100 as
    // well.
    for (Slot* modulator : levelTarget.getSlots())
        modulator->updateScale();
}

/// A new source or target may have broken the cycle that held another slot off.
void ModulationMatrix::Slot::refreshOthers() {
    if (deferUpdate())
        return;
    for (const auto& other : matrix.slots) {
        if (other.get() != this && other->isWaiting())
            other->updateState({.rescale = true});
    }
}
