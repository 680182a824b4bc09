// Pointer, wheel and touch input on its way down the tree. Every call into a handler may destroy the control, hence
// the checks after them.

#include "gui/controls/Control.h"
#include "gui/controls/RootControl.h"
#include "gui/menus/PopupMenu.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

namespace {

/// Outside every control.
constexpr Point cancelPoint{-32.0f, 0.0f};

Modifiers modifiersOf(const TouchEvent& event) {
    Modifiers modifiers = modifier::leftButton;
    if (event.contacts > 1 || event.kind == TouchEvent::Kind::withControl)
        modifiers |= modifier::control;
    if (event.kind == TouchEvent::Kind::withShift)
        modifiers |= modifier::shift;
    return modifiers;
}

} // namespace

bool Control::containsPoint(Point point) const {
    return visible && enabled && localBounds().contains(point) && alphaAt(point) * opacity > hitThreshold * fullOpacity;
}

Control* Control::childAt(Point point) const {
    const auto hit = std::find_if(children_.rbegin(), children_.rend(), [point](const Control* child) {
        return child->containsPoint(point - child->position());
    });
    return hit != children_.rend() ? *hit : nullptr;
}

Control* Control::uncapturedChildAt(Point point) const {
    return captureState == Capture::none ? childAt(point) : nullptr;
}

bool Control::isDoubleClick(Modifiers modifiers) const {
    return (modifiers & modifier::doubleClick) != 0 && doubleClickEnabled;
}

void Control::captureMouse() {
    if (captureState == Capture::none)
        ui().rootControl().captureMouse(this);
}

void Control::releaseCapture() {
    if (captureState != Capture::none && !ui().isShuttingDown())
        ui().rootControl().captureMouse(nullptr);
}

void Control::showPopupMenu(PopupMenu& menu) {
    menu.show(boundsInRoot());
}

void Control::focusChild(Control* child) {
    focusedChild_ = child;
    if (currentParent)
        currentParent->focusChild(this);
}

void Control::dispatchMouseDown(MouseButton button, Point point, Modifiers modifiers) {
    if (Control* child = childAt(point)) {
        child->dispatchMouseDown(button, point - child->position(), modifiers);
        return;
    }

    const SafePointer self(this);
    if (button == MouseButton::left) {
        ui().rootControl().leftPressed = self;
        leftHeld = true;
        focusChild(nullptr);
        if (self)
            captureMouse();
    } else {
        ui().rootControl().rightPressed = self;
    }
    if (self)
        ui().setHelpText({});
    if (self)
        mouseDown(button, point, modifiers);
}

void Control::dispatchMouseMove(Point point, Modifiers modifiers) {
    const SafePointer self(this);
    if (captureState == Capture::wheel && pointerMovedAway(pressPoint, point + positionInRoot()))
        releaseCapture();
    if (!self)
        return;

    if (const SafePointer child = uncapturedChildAt(point)) {
        setHover(*child);
        if (child)
            child->dispatchMouseMove(point - child->position(), modifiers);
    } else {
        setHover(*this);
        if (self)
            mouseMove(point, modifiers);
    }
}

void Control::dispatchMouseUp(MouseButton button, Point point, Modifiers modifiers) {
    if (Control* child = uncapturedChildAt(point)) {
        child->dispatchMouseUp(button, point - child->position(), modifiers);
        return;
    }

    const SafePointer self(this);
    if (button == MouseButton::left) {
        leftHeld = false;
        releaseCapture();
    }
    if (self)
        mouseUp(button, point, modifiers);
}

bool Control::dispatchMouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) {
    if (Control* child = uncapturedChildAt(point))
        return child->dispatchMouseWheel(phase, point - child->position(), modifiers, steps, deltas);

    const SafePointer self(this);
    const bool handled = mouseWheel(phase, point, modifiers, steps, deltas);
    if (handled && self) {
        if (captureState == Capture::none && hover_) {
            captureMouse();
            captureState = Capture::wheel;
            pressPoint = point + positionInRoot();
        }
        ui().rootControl().wheelTarget = self;
        ui().setHelpText({});
    }
    return handled;
}

void Control::setHover(Control& control) {
    const SafePointer self(this);
    Control* const previous = std::exchange(hover_, &control);
    if (!previous) {
        mouseEnter();
        if (self && !helpText.get().empty())
            ui().setHelpText(helpText);
    } else if (previous != &control && previous != this) {
        previous->exitHoverChain();
    }
}

void Control::exitHoverChain() {
    Control* const previous = std::exchange(hover_, nullptr);
    if (!previous)
        return;

    if (previous != this) {
        const SafePointer self(this);
        previous->exitHoverChain();
        if (!self)
            return;
    }
    if (!helpText.get().empty())
        ui().clearHelpText();
    mouseExit();
}

void Control::mouseDown(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    lastPoint_ = point;
    if (button == MouseButton::right) {
        rightArmed = true;
    } else {
        if (movable) {
            dragging = true;
            pressPoint = point;
        }
        if (isDoubleClick(modifiers))
            doubleClicked();
        else
            clickArmed = true;
    }
    if (self)
        pressed.fire(this);
}

void Control::mouseMove(Point point, Modifiers /*modifiers*/) {
    if (!dragging || !currentParent)
        return;
    // The grabbed point may not leave the parent.
    const Point pointer = point + position();
    const Point grabbed{std::max(0.0f, std::min(pointer.x, currentParent->width())),
                        std::max(0.0f, std::min(pointer.y, currentParent->height()))};
    setPosition(grabbed - pressPoint);
}

void Control::mouseUp(MouseButton button, Point point, Modifiers /*modifiers*/) {
    const bool isLeft = button == MouseButton::left;
    const bool armed = std::exchange(isLeft ? clickArmed : rightArmed, false);
    lastPoint_ = point;
    if (isLeft)
        leftHeld = dragging = false;

    if (!released.fire(this) || !armed || !containsPoint(point))
        return;
    if (isLeft)
        clicked();
    else
        rightClicked();
}

void Control::cancelMouse() {
    dispatchMouseUp(MouseButton::left, cancelPoint, modifier::none);
}

void Control::mouseEnter() {
    entered.fire(this);
}

void Control::mouseExit() {
    exited.fire(this);
}

void Control::clicked() {
    clickedEvent.fire(this);
}

void Control::doubleClicked() {
    doubleClickedEvent.fire(this);
}

void Control::rightClicked() {
    rightClickedEvent.fire(this);
}

bool Control::mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) {
    return phase == WheelPhase::scroll &&
           ((isNoticeable(steps.x) && wheelStep(point, modifiers, steps.x, WheelAxis::horizontal)) ||
            (isNoticeable(steps.y) && wheelStep(point, modifiers, steps.y, WheelAxis::vertical)) ||
            (isNoticeable(deltas.x) && wheelScroll(point, modifiers, deltas.x, WheelAxis::horizontal)) ||
            (isNoticeable(deltas.y) && wheelScroll(point, modifiers, deltas.y, WheelAxis::vertical)));
}

bool Control::wheelStep(Point /*point*/, Modifiers /*modifiers*/, float /*amount*/, WheelAxis /*axis*/) {
    return false;
}

bool Control::wheelScroll(Point /*point*/, Modifiers /*modifiers*/, float /*amount*/, WheelAxis /*axis*/) {
    return false;
}

Control* Control::touchTargetAt(Point point) const {
    Control* best = nullptr;
    bool bestIsPreferred = false;
    for (Control* child : children_) {
        if (!child->containsPoint(point - child->position()))
            continue;
        // A preferred target loses its advantage to a sibling that covers it completely.
        if (best && best->appliedFrame.intersected(child->appliedFrame) == best->appliedFrame)
            bestIsPreferred = false;
        const bool preferred = (child->touchFlags & touch::preferredTarget) != 0;
        if (preferred || !bestIsPreferred) {
            best = child;
            bestIsPreferred = preferred;
        }
    }
    return best;
}

void Control::dispatchGesture(const TouchEvent& event, Point point) {
    if (const SafePointer child = captureState == Capture::none ? touchTargetAt(point) : nullptr) {
        setHover(*child);
        if (child)
            child->dispatchGesture(event, point - child->position());
        return;
    }

    const SafePointer self(this);
    if (event.phase == TouchEvent::Phase::begin) {
        if (event.kind == TouchEvent::Kind::capturing)
            captureMouse();
        ui().setHelpText({});
        setHover(*this);
    } else if (event.phase == TouchEvent::Phase::move) {
        setHover(*this);
        if (self)
            ui().clearHelpText();
    } else {
        releaseCapture();
    }
    if (self)
        gestureEvent(event, point);
}

void Control::gestureEvent(const TouchEvent& event, Point point) {
    if (event.ignored)
        return;
    if (event.phase == TouchEvent::Phase::move && (touchFlags & touch::passesDrags) != 0 &&
        pointerMovedAway(pressPoint, point)) {
        passTouchToAncestor(event, point);
        return;
    }

    const SafePointer self(this);
    const Modifiers modifiers = modifiersOf(event);
    if (event.phase == TouchEvent::Phase::begin)
        pressPoint = point;
    mouseMove(point, modifiers);
    if (!self || event.phase == TouchEvent::Phase::move)
        return;
    if (event.phase == TouchEvent::Phase::begin)
        mouseDown(MouseButton::left, point, modifiers);
    else
        mouseUp(MouseButton::left, point, modifiers & ~modifier::leftButton);
}

void Control::passTouchToAncestor(const TouchEvent& event, Point point) {
    Point offset;
    Control* candidate = this;
    for (; candidate && (candidate->touchFlags & touch::passesDrags) != 0; candidate = candidate->currentParent)
        offset += candidate->position();

    const SafePointer ancestor(candidate);
    const Point start = pressPoint + offset;
    TouchEvent beginning = event;
    beginning.phase = TouchEvent::Phase::begin;
    if (ancestor)
        cancelMouse();
    if (ancestor)
        ancestor->captureMouse();
    if (ancestor)
        ancestor->dispatchGesture(beginning, start);
    if (ancestor)
        ancestor->dispatchGesture(event, point + offset);
}

} // namespace gui
