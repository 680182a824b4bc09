/*
 * Turns pointer drags and wheel turns into whole steps of a value. A drag starts with `beginDrag`
 * and then passes each movement through `dragDelta` to `mapDelta`; a wheel gesture goes from
 * `wheel` to `wheelSteps`. Both paths carry the unused fraction of a step over to the next event,
 * so slow movement still adds up. The stopwatch first times the double click from the press, and
 * `speedFactor` later restarts it at each move to measure speed.
 */
#include "gui/input/ValueDragMapper.h"

#include "core/math/Rounding.h"
#include "gui/controls/Control.h"
#include "gui/input/ModifierActions.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

constexpr int fewestFineSteps = 100;
constexpr float longestStep = 20.0f;

/// Movement at this speed, in logical units a millisecond, counts in full.
constexpr float fullSpeed = 0.1f;
// Events in quick succession would otherwise divide by almost no time, or by zero.
constexpr std::uint32_t shortestMoveMs = 20;

/// One step to a notch, which scrolls by 25.
constexpr float coarseStepsPerDelta = 0.04f;

/// Returns the whole part and leaves the fraction in `remainder`.
int takeWholeSteps(float amount, float& remainder) {
    // Returning early leaves the old remainder, so one bad amount does not spoil later events.
    if (!std::isfinite(amount))
        return 0;
    remainder = amount - std::trunc(amount);
    return truncateToInt(amount);
}

} // namespace

bool ValueDragMapper::isCoarse() const {
    return steps < fewestFineSteps;
}

void ValueDragMapper::reset(std::optional<Point> pressPoint) {
    stopwatch.restart();
    guardPoint = pressPoint;
    remainder = 0.0f;
    wheelRemainder = 0.0f;
    lastWheelDirection = 0;
}

void ValueDragMapper::beginDrag(Point point) {
    reset(point);
}

int ValueDragMapper::dragDelta(const Control& control, Point point, float delta, Modifiers modifiers) {
    // Small movements soon after the press are dropped, so that a double click does not change the
    // value. Once the pointer moves away or the time runs out, the guard is gone for the rest of
    // the drag.
    if (control.doubleClickEnabled && guardPoint) {
        const auto doubleClickMs = static_cast<std::uint32_t>(control.ui().doubleClickTime());
        if (!pointerMovedAway(*guardPoint, point) && stopwatch.getElapsed() <= doubleClickMs)
            return 0;
        guardPoint.reset();
    }
    return mapDelta(delta, modifiers);
}

int ValueDragMapper::mapDelta(float delta, Modifiers modifiers) {
    // The fine key replaces acceleration and does not combine with it.
    if (modifierAction(modifiers).fine)
        delta *= fineFactor;
    else if (acceleration && !isCoarse())
        delta = speedFactor(delta);
    const auto stepCount = static_cast<float>(steps);
    // A step takes at most 20 units of movement. With 10 steps and a range of 300 the distance is
    // 200, so moving 50 gives 2.5: 2 steps now and 0.5 carried over.
    const float distance = std::min(stepCount * longestStep, dragRange.get());
    return distance > 0.0f ? takeWholeSteps(stepCount * delta / distance + remainder, remainder) : 0;
}

float ValueDragMapper::speedFactor(float delta) {
    const auto elapsedMs = static_cast<float>(std::max(stopwatch.getElapsed(), shortestMoveMs));
    stopwatch.restart();
    const float speedShare = std::min(std::abs(delta) / elapsedMs, fullSpeed) / fullSpeed;
    // Returns the scaled movement, not a factor. One unit in 20 ms is half of full speed, so the
    // scale lies midway between `fineFactor` and 1.
    return (speedShare * (1.0f - fineFactor) + fineFactor) * delta;
}

int ValueDragMapper::wheel(WheelPhase phase, float notches, float delta, Modifiers modifiers) {
    if (phase == WheelPhase::begin)
        reset(std::nullopt);
    return phase == WheelPhase::scroll ? wheelSteps(notches, delta, modifiers) : 0;
}

int ValueDragMapper::wheelSteps(float notches, float delta, Modifiers modifiers) {
    if (!isCoarse()) {
        if (modifierAction(modifiers).fine)
            notches *= fineFactor;
        // Here a notch amount is a share of the whole range: 0.1 over 200 steps is 20.
        return takeWholeSteps(static_cast<float>(steps) * notches + wheelRemainder, wheelRemainder);
    }

    float amount = delta * coarseStepsPerDelta + wheelRemainder;
    const int direction = static_cast<int>(notches > 0.0f) - static_cast<int>(notches < 0.0f);
    // Applies again after a change of direction. A first delta of 5 is only 0.2 of a step but is
    // raised to 1.
    if (direction != 0 && direction != std::exchange(lastWheelDirection, direction))
        amount = direction > 0 ? std::max(amount, 1.0f) : std::min(amount, -1.0f); // The first notch always counts.
    return takeWholeSteps(amount, wheelRemainder);
}

} // namespace gui
