/*
 * Routes a window's pointer messages into the control tree, gathers the dirty area for painting
 * and gives up the root lock when the editor goes. Input goes to the captured control, or to the
 * root itself if there is none. Handlers run in the middle of these methods and may destroy the
 * root, so a SafePointer or RootLock is asked again before members are used. Press and wheel
 * targets are remembered so that a gesture can be ended on the control that began it.
 */
#include "gui/controls/RootControl.h"

#include "gui/controls/RootLock.h"
#include "gui/drawing/Bitmap.h"
#include "gui/platform/Timer.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

namespace {

/// A wheel gesture ends this long after its last turn.
constexpr int wheelGestureTimeoutMs = 500;

constexpr Color plainBackground{192, 192, 192, fullOpacity};

} // namespace

RootControl::RootControl(UserInterface& userInterface) : Control(userInterface) {}

RootControl::~RootControl() {
    captureState = Capture::none;
    retire();
    releaseLockCompletely();
}

void RootControl::shutdown() {
    const RootLock access(*this);
    endWheelGesture();
    // Each of these endings calls control code, so the root is checked anew before the next one.
    if (access.rootAlive())
        cancelLeftPress();
    if (access.rootAlive())
        cancelRightPress();
    if (access.rootAlive()) {
        // The epoch rises while the lock is still held. If it rose after the release, another
        // thread could take the lock under the old epoch, and its RootLock would then skip the
        // unlock. The new epoch also stops access from unlocking again when it leaves this scope.
        ++lockEpoch;
        releaseLockCompletely();
    }
}

int RootControl::releaseLockCompletely() {
    // Only with the lock in hand is the depth known to be this thread's.
    getLock().lock();
    // The depth is cleared before the last unlock, after which another thread may count its own.
    // With two open RootLocks the depth is 2, the lock above makes three holds, the loop unlocks
    // three times and 2 is returned.
    const int depth = std::exchange(lockDepth, 0);
    for (int i = 0; i <= depth; ++i)
        getLock().unlock();
    return depth;
}

void RootControl::propertyChanged(AbstractProperty& property) {
    if (&property != &fullScreen) {
        Control::propertyChanged(property);
        return;
    }
    // Moving between windows may destroy the root, so the flag is reset only if it survived.
    const SafePointer self(this);
    switching = true;
    if (fullScreen)
        recreateWindow();
    else
        reattachWindow();
    if (self)
        switching = false;
}

Control& RootControl::target() {
    return captured_ ? *captured_ : *this;
}

void RootControl::captureMouse(Control* control) {
    const SafePointer previous = captured_;
    if (previous.get() == control)
        return;
    // The new capture is in place before endWheelGesture runs, because that calls a control's
    // handler, which may capture again or destroy the root.
    captured_ = control;
    if (control)
        control->captureState = Capture::press;
    if (previous) {
        previous->captureState = Capture::none;
        endWheelGesture();
    }
}

void RootControl::windowMouseMove(Point point, Modifiers modifiers) {
    const SafePointer self(this);
    const bool wasCaptured = &target() != this;
    target().dispatchMouseMove(point - target().positionInRoot(), modifiers);
    // If the captured control let go or was destroyed during the move, the tree has not seen this
    // position yet, so the move is sent again from the root.
    if (self && wasCaptured && !captured_)
        dispatchMouseMove(point, modifiers);
}

void RootControl::windowMouseDown(MouseButton button, Point point, Modifiers modifiers) {
    // A right press during an open left press is dropped, and windowMouseUp drops its release by
    // the same test.
    if (button == MouseButton::right && leftPressOpen())
        return;
    if (button == MouseButton::left)
        leftButtonDown = true;

    // A release may have been missed outside the window, so whatever is still open ends first.
    const SafePointer self(this);
    cancelLeftPress();
    if (self)
        cancelRightPress();
    if (self)
        releaseWheelCapture();
    if (self)
        windowMouseMove(point, modifiers);
    if (self)
        target().dispatchMouseDown(button, point - target().positionInRoot(), modifiers);
}

void RootControl::windowMouseUp(MouseButton button, Point point, Modifiers modifiers) {
    if (button == MouseButton::right && leftPressOpen())
        return;
    // Cleared before any handler runs, so that a cancelMode called from one does not send a second
    // release.
    if (button == MouseButton::left)
        leftButtonDown = false;

    const SafePointer self(this);
    windowMouseMove(point, modifiers);
    if (self)
        target().dispatchMouseUp(button, point - target().positionInRoot(), modifiers);
    // Forgets the right press, and ends it if the control is still armed after the release.
    if (self && button == MouseButton::right)
        cancelRightPress();
}

void RootControl::windowMouseLeave() {
    if (!captured_)
        exitHoverChain();
}

void RootControl::cancelMode() {
    // The exchange makes a repeated call do nothing. The release is sent to a point outside every
    // control.
    if (std::exchange(leftButtonDown, false))
        target().dispatchMouseUp(MouseButton::left, outsideEveryControl, modifier::none);
}

bool RootControl::leftPressOpen() const {
    return leftPressed && leftPressed->leftHeld;
}

void RootControl::cancelLeftPress() {
    if (leftPressOpen())
        leftPressed->cancelMouse();
}

void RootControl::cancelRightPress() {
    // Emptied before the handler is called, so a nested call finds no press to end a second time.
    const SafePointer control = std::exchange(rightPressed, {});
    if (control && control->rightArmed)
        control->mouseUp(MouseButton::right, outsideEveryControl, modifier::none);
}

void RootControl::windowMouseWheel(Point point, Modifiers modifiers, Point steps, Point deltas) {
    if (!isNoticeable(deltas.x) && !isNoticeable(deltas.y))
        return;
    if (!wheelTimer) {
        wheelTimer = ui().createTimer();
        wheelTimer->interval = wheelGestureTimeoutMs;
        wheelTimer->fired.setPrimaryHandler(this, &RootControl::endWheelGesture);
    }

    // Only a hovered control keeps the gesture, and the pointer may never have moved.
    const SafePointer self(this);
    if (!leftPressOpen())
        windowMouseMove(point, modifiers);
    // A running timer means that a gesture is open. The first turn therefore sends begin and then
    // scroll; later turns send scroll alone until the timer fires.
    if (self && !wheelTimer->running)
        dispatchWheel(WheelPhase::begin, point, modifiers, {}, {});
    if (!self)
        return;

    // Steps of 3 count as 1, while 0.5 stays 0.5. The deltas are passed on unlimited.
    const Point limitedSteps{std::clamp(steps.x, -1.0f, 1.0f), std::clamp(steps.y, -1.0f, 1.0f)};
    const bool handled = dispatchWheel(WheelPhase::scroll, point, modifiers, limitedSteps, deltas);
    if (!self)
        return;
    if (handled)
        wheelTimer->restart();
    else
        endWheelGesture();
}

bool RootControl::dispatchWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) {
    return target().dispatchMouseWheel(phase, point - target().positionInRoot(), modifiers, steps, deltas);
}

void RootControl::releaseWheelCapture() {
    if (target().captureState == Capture::wheel)
        captureMouse(nullptr);
}

void RootControl::endWheelGesture() {
    if (wheelTimer)
        wheelTimer->stop();
    // The target is cleared first, so the end phase is sent once even if the handler comes back
    // here. Nothing follows the call, as it may destroy the root.
    if (const SafePointer control = std::exchange(wheelTarget, {}))
        control->mouseWheel(WheelPhase::end, {}, modifier::none, {}, {});
}

void RootControl::invalidateRect(const Rect& area) {
    dirty.unite(area);
}

Rect RootControl::takeDirtyRect() {
    return std::exchange(dirty, {});
}

void RootControl::paintDirty(Bitmap& bitmap) {
    // Taken before painting, so areas invalidated by paint code collect in the emptied rectangle
    // and are not lost.
    const Rect area = takeDirtyRect();
    if (area.isEmpty())
        return;
    Canvas& canvas = bitmap.canvas();
    const Canvas::SavedState saved(canvas);
    canvas.clip = area;
    paintTree(canvas);
}

void RootControl::paint(Canvas& canvas) {
    const Bitmap* background = ui().background();
    // The plain fill is skipped only if an opaque bitmap covers the root in both directions. A 400
    // by 200 bitmap in a 400 by 300 window leaves a strip that needs the fill.
    const bool hidesEverything = background && !background->hasTransparency && background->width() >= width() &&
                                 background->height() >= height();
    if (!hidesEverything)
        canvas.fillRect(localBounds(), plainBackground);
    if (background)
        canvas.drawBitmapAt(*background, {});
}

} // namespace gui
