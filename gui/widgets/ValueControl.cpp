/*
 * Turns presses, wheel turns and jumps into phases of a gesture on a whole number. A phase goes
 * through `changeValue` to `changeValueLinked`, which brings in or releases the linked group, and
 * on to `applyValueChange`, which sets and reports the value of one control. `dragPosition` may
 * lie outside the range while `value` is clamped to it. Handlers can delete the control on the
 * way, hence the `SafePointer` checks before members are used again.
 */
#include "gui/widgets/ValueControl.h"

#include "core/math/Rounding.h"
#include "gui/input/ModifierActions.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

int saturatedDifference(int a, int b) {
    // Taken in double, where the difference of two ints is exact and cannot overflow.
    return truncateToInt(static_cast<double>(a) - b);
}

} // namespace

ValueControl::ConstraintGuard::ConstraintGuard(ValueControl& guarded)
    : control(&guarded), wasConstraining(std::exchange(guarded.constraining, true)) {}

ValueControl::ConstraintGuard::~ConstraintGuard() {
    if (control)
        control->constraining = wasConstraining;
}

ValueControl::~ValueControl() {
    if (!ui().isShuttingDown())
        changeValueLinked(ChangePhase::end);
    unlinkControl();
}

int ValueControl::valueForNormalized(float normalized) const {
    if (fromNormalized && !std::isnan(normalized))
        normalized = fromNormalized(normalized);
    const int range = std::max(saturatedDifference(maximum, minimum), 1);
    // Adding half a step rounds to the nearest: over 0..4, 0.4 becomes (0.125 + 0.4) * 4 = 2.1 and
    // so 2.
    return minimum + std::clamp(truncateToInt((0.5 / range + normalized) * range), 0, range);
}

float ValueControl::normalizedForValue(int someValue) const {
    const float share = static_cast<float>(saturatedDifference(someValue, minimum)) /
                        static_cast<float>(std::max(saturatedDifference(maximum, minimum), 1));
    return toNormalized ? toNormalized(share) : share;
}

void ValueControl::setNormalizedValue(float normalized) {
    if (!std::isnan(normalized))
        value = valueForNormalized(normalized);
}

void ValueControl::propertyChanged(AbstractProperty& property) {
    const SafePointer self(this);
    AnimatedControl::propertyChanged(property);
    if (!self || constraining)
        return;

    const ConstraintGuard guard(*this);
    // During a gesture, only the value that `applyMove` announced in `lastApplied` gets through.
    if (valueDragging && &property == &value && value != lastApplied)
        value = lastApplied;
    else
        constrainValue(property);
}

void ValueControl::constrainValue(AbstractProperty& property) {
    // Pushes the other bound away to keep a step between them: a maximum of -3 against a minimum
    // of 0 makes the minimum -4. The clamp below needs the bounds in order.
    if (&property == &maximum && maximum <= minimum)
        minimum = saturatedDifference(maximum, 1);
    if (&property == &minimum && minimum >= maximum)
        maximum = saturatedDifference(minimum, -1);
    if (&property == &value || &property == &minimum || &property == &maximum) {
        value = std::clamp(value.get(), minimum.get(), maximum.get());
        lastApplied = value;
    }
    if (!valueDragging)
        dragPosition = value;
}

void ValueControl::mouseDown(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    AnimatedControl::mouseDown(button, point, modifiers);
    if (!self || (button == MouseButton::right && gesture != Gesture::none))
        return;
    beginGesture(Gesture::press);
    // The right button captures nothing, so its release may never arrive.
    if (self && button == MouseButton::right)
        endGesture(Gesture::press);
}

void ValueControl::mouseUp(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    AnimatedControl::mouseUp(button, point, modifiers);
    if (self && button == MouseButton::left)
        endGesture(Gesture::press);
}

void ValueControl::changeValueByWheel(WheelPhase phase, int steps) {
    if (phase == WheelPhase::end) {
        endGesture(Gesture::wheel);
        return;
    }
    const SafePointer self(this);
    if (gesture == Gesture::none)
        beginGesture(Gesture::wheel);
    if (self && phase == WheelPhase::scroll)
        changeValue(ChangePhase::move, steps);
}

void ValueControl::beginGesture(Gesture kind) {
    // A press during a wheel gesture takes it over without a second begin; the wheel's own end is
    // then ignored.
    if (std::exchange(gesture, kind) == Gesture::none)
        changeValue(ChangePhase::begin);
}

void ValueControl::endGesture(Gesture kind) {
    if (gesture != kind)
        return;
    // Reset first, as handlers of the end may delete the control or start a new gesture.
    gesture = Gesture::none;
    changeValue(ChangePhase::end);
}

void ValueControl::changeValue(ChangePhase phase, int steps) {
    changeValueLinked(phase, steps);
}

int ValueControl::stepsTo(int target) const {
    return saturatedDifference(target, dragPosition);
}

void ValueControl::jumpTo(int target) {
    const SafePointer self(this);
    // Makes linked controls go to the matching position instead of by the same steps, and the
    // listener see 0 steps.
    absoluteChange = true;
    changeValue(ChangePhase::move, stepsTo(target));
    if (self)
        absoluteChange = false;
}

int ValueControl::applyValueChange(ChangePhase phase, int steps, unsigned flags) {
    if (phase == ChangePhase::move)
        return applyMove(steps, flags);

    const bool beginning = phase == ChangePhase::begin;
    if (std::exchange(valueDragging, beginning) != beginning) {
        lastApplied = dragPosition = startValue = value;
        report(phase, 0, beginning ? changeBegan : changeEnded);
    }
    return 0;
}

int ValueControl::applyMove(int steps, unsigned flags) {
    const int base = (flags & change::fromValue) != 0 ? value.get() : dragPosition;
    // In a range of 0..10, 5 steps from 9 reach 14: the value becomes 10 and `moved` is 1, but
    // `dragPosition` becomes 14, so 4 steps back change nothing yet.
    const int reached = truncateToInt(static_cast<double>(base) + steps);
    const int target = std::clamp(reached, minimum.get(), maximum.get());
    const int linkSteps = absoluteChange ? 0 : steps;

    int moved = std::abs(target - value);
    // Something linked outside may have room when this control has none; the move is then still
    // reported to it.
    if (linkSteps != 0 && listener)
        moved = std::max(moved, listener->limitLinkedChange(*this, linkSteps));
    if ((flags & change::measureOnly) != 0)
        return moved;

    dragPosition = reached;
    if (moved > 0 || (absoluteChange && mixed)) {
        // Set before `value`, or `propertyChanged` would undo the assignment during a gesture.
        lastApplied = target;
        value = target;
        report(ChangePhase::move, linkSteps, valueChanged);
    }
    return moved;
}

void ValueControl::report(ChangePhase phase, int steps, NotifyEvent& event) {
    const SafePointer self(this);
    if (listener)
        listener->valueControlChanged(*this, phase, steps);
    if (self)
        event.fire(this);
}

// The control begins before its group and ends after it. A move outside a gesture leaves the group
// alone.
void ValueControl::changeValueLinked(ChangePhase phase, int steps, unsigned flags) {
    const SafePointer self(this);
    if (phase == ChangePhase::begin)
        applyValueChange(phase, steps, flags);
    if (!self)
        return;

    // The group joins and leaves with its key, but only inside a gesture: nothing else would end its members'.
    const bool groupWanted = groupModifier_ && group && valueDragging && phase != ChangePhase::end;
    // Acts only when the group joins or leaves. On joining, travel is measured from the current
    // value; on leaving, a move in hand starts from the value, forgetting any overshoot.
    if (groupWanted != std::exchange(groupActive, groupWanted)) {
        if (groupWanted)
            startValue = value;
        else
            flags |= change::fromValue;
        applyToOthers(groupWanted ? ChangePhase::begin : ChangePhase::end, 0, change::none);
    }

    if (self && phase == ChangePhase::move)
        moveLinked(steps, flags);
    else if (self && phase == ChangePhase::end)
        applyValueChange(phase, steps, flags);
}

void ValueControl::moveLinked(int steps, unsigned flags) {
    if ((flags & change::unlimited) == 0) {
        // No further than someone can still go, so that a drag beyond the end does not pile up.
        int reach = applyValueChange(ChangePhase::move, steps, flags | change::measureOnly);
        if (groupActive)
            reach = std::max(reach, applyToOthers(ChangePhase::move, steps, flags | change::measureOnly));
        // If this control can go 1 step and a member 3, a drag of 5 is cut to 3. This control then
        // overshoots its end by 2, so that the way back keeps the two in step.
        steps = std::clamp(steps, -reach, reach);
    }
    const SafePointer self(this);
    // Comes before the others, since `stepsForMember` reads the `dragPosition` that this sets.
    applyValueChange(ChangePhase::move, steps, flags);
    if (self && groupActive)
        applyToOthers(ChangePhase::move, steps, flags);
}

int ValueControl::applyToOthers(ChangePhase phase, int steps, unsigned flags) {
    const SafePointer self(this);
    int largest = 0;
    // Handlers may unlink or delete controls meanwhile, so the group and its size are looked up
    // anew each time.
    for (std::size_t i = 0; self && group && i < group->members.size(); ++i) {
        ValueControl& member = *group->members[i];
        if (&member == this)
            continue;
        const int memberSteps = phase == ChangePhase::move ? stepsForMember(member, steps) : 0;
        largest = std::max(largest, member.applyValueChange(phase, memberSteps, flags));
    }
    return largest;
}

int ValueControl::stepsForMember(const ValueControl& member, int steps) const {
    if (!absoluteChange && !toNormalized && !member.toNormalized)
        return group->opposite ? saturatedDifference(0, steps) : steps;

    // An absolute move takes the member to the same normalized position. A relative one with a
    // curve counts from the start values: going from 0.2 to 0.5 here takes a member from 0.6 to
    // 0.9, or to 0.3 if opposite. Counting from the start keeps rounding from adding up.
    float normalized = normalizedForValue(dragPosition);
    if (!absoluteChange) {
        const float travelled = normalized - normalizedForValue(startValue);
        normalized = member.normalizedForValue(member.startValue) + (group->opposite ? -travelled : travelled);
    }
    return std::isnan(normalized) ? 0 : saturatedDifference(member.valueForNormalized(normalized), member.dragPosition);
}

void ValueControl::setModifiers(Modifiers modifiers) {
    groupModifier_ = modifierAction(modifiers).group;
}

ValueControl::ValueGroup& ValueControl::linkControls(ValueControl& first, ValueControl& second) {
    if (!first.group)
        first.group = std::make_shared<ValueGroup>(ValueGroup{false, {&first}});
    if (second.group != first.group) {
        second.unlinkControl();
        second.group = first.group;
        first.group->members.push_back(&second);
    }
    return *first.group;
}

void ValueControl::unlinkControl() {
    // The other members got their begin through this control and would otherwise miss their end.
    if (std::exchange(groupActive, false) && !ui().isShuttingDown())
        applyToOthers(ChangePhase::end, 0, change::none);
    // The local keeps the list alive while the last remaining member removes itself from it below.
    const std::shared_ptr<ValueGroup> left = std::move(group);
    if (!left)
        return;
    std::erase(left->members, this);
    if (left->members.size() == 1)
        left->members.front()->unlinkControl();
}

} // namespace gui
