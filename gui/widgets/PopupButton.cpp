#include "gui/widgets/PopupButton.h"

#include "gui/animation/FadeAnimation.h"
#include "gui/input/ModifierActions.h"
#include "gui/platform/Timer.h"
#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int hoverDelayMs = 150;

/// A pointer that arrives this soon after a menu closed was only uncovered by it.
constexpr std::uint32_t afterMenuMs = 200;

} // namespace

PopupButton::PopupButton(UserInterface& userInterface, Style& sharedStyle)
    : Button(userInterface, sharedStyle), delayTimer(userInterface.createTimer()) {
    toggles = true;
    delayTimer->interval = hoverDelayMs;
    delayTimer->fired.setPrimaryHandler(this, &PopupButton::delayElapsed);
}

PopupButton::~PopupButton() {
    setPopup(nullptr);
}

void PopupButton::setPopup(Control* panel) {
    if (popup_) {
        popup_->entered.removeHandler(this, &PopupButton::popupEntered);
        popup_->exited.removeHandler(this, &PopupButton::popupExited);
    }
    popup_ = panel;
    if (panel) {
        panel->opacity = 0;
        panel->entered.addHandler(this, &PopupButton::popupEntered);
        panel->exited.addHandler(this, &PopupButton::popupExited);
    }
}

void PopupButton::showPopup() {
    delayTimer->stop();
    if (popup_)
        fadeControl(liveAnimator(), *popup_, fullOpacity);
    if (popupBehavior == PopupBehavior::hover)
        highlightForced = true;
}

void PopupButton::hidePopup() {
    delayTimer->stop();
    if (popup_)
        fadeControl(liveAnimator(), *popup_, 0);
    highlightForced = false;
}

void PopupButton::setHotArea(int index, ValueControl* target, const Rect& area) {
    if (index < 0)
        return;
    const auto slot = static_cast<std::size_t>(index);
    if (slot >= hotAreas.size())
        hotAreas.resize(slot + 1);
    hotAreas[slot] = {target, area};
}

std::optional<int> PopupButton::hotAreaAt(Point point) const {
    for (std::size_t index = 0; index < hotAreas.size(); ++index) {
        const HotArea& hotArea = hotAreas[index];
        if (hotArea.target && (hotArea.area.isEmpty() || hotArea.area.contains(point)))
            return static_cast<int>(index);
    }
    return std::nullopt;
}

ValueControl* PopupButton::currentTarget() const {
    return hotAreas[static_cast<std::size_t>(currentHotArea.value_or(0))].target.get();
}

void PopupButton::hold() {
    if (holdCount++ == 0)
        performAction(Action::saveState);
}

void PopupButton::releaseHold() {
    if (holdCount > 0 && --holdCount == 0)
        performAction(Action::restoreState);
}

void PopupButton::performAction(Action action) {
    switch (action) {
    case Action::activate:
        down = !down;
        break;
    case Action::saveState:
        savedDown = down;
        break;
    case Action::restoreState:
        down = savedDown;
        break;
    }
}

void PopupButton::constrainValue(AbstractProperty& property) {
    Button::constrainValue(property);
    if (&property == &popupBehavior) {
        toggles = popupBehavior == PopupBehavior::click;
    } else if (&property == &enabled && !enabled) {
        hidePopup();
        down = false;
    } else if (&property == &down && popup_) {
        if (down)
            showPopup();
        else
            hidePopup();
    }
}

int PopupButton::alphaAt(Point point) const {
    return point.y < static_cast<float>(inactiveTop) ? 0 : Button::alphaAt(point);
}

bool PopupButton::followsHover() const {
    return popupBehavior == PopupBehavior::hover && !down;
}

void PopupButton::startDelay(bool opening) {
    delayOpens = opening;
    delayTimer->restart();
}

void PopupButton::delayElapsed() {
    if (delayOpens)
        showPopup();
    else
        hidePopup();
}

void PopupButton::popupEntered() {
    if (followsHover())
        showPopup();
}

void PopupButton::popupExited() {
    if (followsHover())
        startDelay(false);
}

void PopupButton::mouseEnter() {
    if (followsHover() && !ui().menuClosedWithin(afterMenuMs))
        startDelay(true);
    Button::mouseEnter();
}

void PopupButton::mouseExit() {
    popupExited();
    Button::mouseExit();
}

void PopupButton::mouseDown(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    Button::mouseDown(button, point, modifiers);
    if (!self || button != MouseButton::left)
        return;

    grabPoint = point;
    currentHotArea = hotAreaAt(point);
    if (isDoubleClick(modifiers)) {
        pressState = PressState::doubleClicked;
        down = true;
    } else if (currentHotArea) {
        pressState = PressState::onHotArea;
        showPopup();
        if (modifierAction(modifiers) == ModifierAction{.alternate = true})
            startPassingOn(point, modifiers);
    } else {
        pressState = PressState::plain;
    }
}

void PopupButton::mouseMove(Point point, Modifiers modifiers) {
    if (pressState == PressState::passingOn) {
        if (dragTarget)
            dragTarget->mouseMove(pointOnTarget(point), modifiers);
        return;
    }
    const SafePointer self(this);
    Button::mouseMove(point, modifiers);
    if (self && pressState == PressState::onHotArea && pointerMovedAway(grabPoint, point))
        startPassingOn(point, modifiers);
}

void PopupButton::mouseUp(MouseButton button, Point point, Modifiers modifiers) {
    const PressState state =
        button == MouseButton::left ? std::exchange(pressState, PressState::none) : PressState::none;
    if (state == PressState::passingOn) {
        finishPassingOn(point, modifiers);
        return;
    }
    if (popupBehavior == PopupBehavior::hover && (state == PressState::plain || state == PressState::onHotArea))
        down = !down;
    Button::mouseUp(button, point, modifiers);
}

Point PopupButton::pointOnTarget(Point point) const {
    return dragTarget->localBounds().center() + (point - grabPoint);
}

void PopupButton::startPassingOn(Point point, Modifiers modifiers) {
    pressState = PressState::passingOn;
    grabPoint = point;
    dragTarget = currentTarget();
    const SafePointer target = dragTarget;
    if (target)
        target->mouseEnter();
    if (target)
        target->mouseDown(MouseButton::left, target->localBounds().center(), modifiers);
}

void PopupButton::finishPassingOn(Point point, Modifiers modifiers) {
    if (!down && !containsPoint(point))
        hidePopup();
    const SafePointer self(this);
    const SafePointer target = dragTarget;
    if (target)
        target->mouseUp(MouseButton::left, pointOnTarget(point), modifiers);
    if (target)
        target->mouseExit();
    if (self)
        Button::mouseUp(MouseButton::left, outsideEveryControl, modifiers);
}

bool PopupButton::mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) {
    if (pressState != PressState::none && phase != WheelPhase::end)
        return false;
    if (phase == WheelPhase::begin) {
        currentHotArea = hotAreaAt(point);
        wheelTarget = currentHotArea ? currentTarget() : nullptr;
    }

    const SafePointer target = phase == WheelPhase::end ? std::exchange(wheelTarget, {}) : wheelTarget;
    if (target && phase == WheelPhase::begin)
        target->mouseEnter();
    const bool handled = target && target->mouseWheel(phase, target->localBounds().center(), modifiers, steps, deltas);
    if (target && (phase == WheelPhase::end || !handled))
        target->mouseExit();
    return handled;
}

} // namespace gui
