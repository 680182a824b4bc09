/*
 * Connects a window procedure to the control tree. Messages enter at `dispatch`, which finds the
 * control through the window's user data, takes the root lock and passes them by way of `receive`
 * to `windowProc`. The child window exists throughout and carries the timers, while `window()`
 * switches to the pop-up in full-screen mode and is the one that gets input. Size changes travel
 * both ways between window and frame. Handlers may destroy the control, so code that goes on after
 * such a call checks a `SafePointer` or uses locals alone.
 */
#include "gui/windows/WindowsControl.h"

#include "core/object/ScopeExit.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/UserInterface.h"
#include "gui/windows/Monitors.h"
#include "gui/windows/WindowsTimer.h"

#include <stdexcept>
#include <utility>

#include <mmsystem.h>
#include <windowsx.h>

namespace gui {
namespace {

constexpr UINT housekeepingIntervalMs = 50;

constexpr UINT takeFocusMessage = WM_APP;
constexpr UINT fitWindowMessage = WM_APP + 1;

// The macros keep the sign: with the mouse captured, a position left of the window is negative,
// and -5 must not become 65531.
PixelPoint pointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool isKeyDown(int key) {
    return GetKeyState(key) < 0;
}

// The message carries the Shift, Control and mouse button states, but not Alt or the Windows keys,
// so those come from the keyboard state. The macro takes the low word, because wheel messages keep
// their turn in the high one.
Modifiers modifiersOf(WPARAM wParam) {
    const auto keys = GET_KEYSTATE_WPARAM(wParam);
    const std::pair<bool, Modifiers> bits[]{
        {(keys & MK_SHIFT) != 0, modifier::shift},
        {isKeyDown(VK_MENU), modifier::alt},
        {(keys & MK_CONTROL) != 0, modifier::control},
        {(keys & MK_LBUTTON) != 0, modifier::leftButton},
        {(keys & MK_RBUTTON) != 0, modifier::rightButton},
        {(keys & MK_MBUTTON) != 0, modifier::middleButton},
        {isKeyDown(VK_LWIN) || isKeyDown(VK_RWIN), modifier::windowsKey},
    };
    Modifiers held = modifier::none;
    for (const auto& [isHeld, bit] : bits)
        held |= isHeld ? bit : modifier::none;
    return held;
}

bool isCursorOutside(HWND window) {
    POINT cursor{};
    return GetCursorPos(&cursor) &&
           !windowRectOf(window).contains({static_cast<int>(cursor.x), static_cast<int>(cursor.y)});
}

/// Also true when Windows will not tell.
bool isAnyWindowBeingMoved() {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    return !GetGUIThreadInfo(GetCurrentThreadId(), &thread) || thread.hwndMoveSize != nullptr;
}

} // namespace

WindowsControl::WindowsControl(UserInterface& userInterface, HWND parentWindow, const PixelRect& place)
    : RootControl(userInterface), child(parentWindow, place), backBuffer(userInterface.backing()) {
    attachWindow();
    SetTimer(child.handle(), housekeepingTimerId, housekeepingIntervalMs, nullptr);
}

WindowsControl::~WindowsControl() {
    // A menu would stay on the screen without its window.
    if (isShowingMenu)
        EndMenu();
    // Destroying the pop-up sends messages to the child.
    SetWindowLongPtrW(child.handle(), GWLP_USERDATA, 0);
}

// The user data is set before the procedure, so `dispatch` finds its control from the first
// message on. The previous value, 0 on a new window, tells whether the procedure still has to be
// installed.
void WindowsControl::attachWindow() {
    // Only the first time: OpenGL or the host may have subclassed the window since.
    if (SetWindowLongPtrW(window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)) == 0)
        SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&dispatch));
    // Posted, so that the focus moves when the message loop runs and not in the middle of
    // construction or a switch of windows.
    PostMessageW(window(), takeFocusMessage, 0, 0);
    fitFrameToWindow();
}

void WindowsControl::recreateWindow() {
    try {
        // If this throws, the assignment never happens: `popup` stays null and `window()` still
        // names the child.
        popup = std::make_unique<UIWindow>(child.handle(), std::nullopt);
    } catch (const std::runtime_error&) {
        fullScreen.setSilently(false);
        return;
    }
    attachWindow();
}

void WindowsControl::reattachWindow() {
    // The pop-up goes only once what it hides has been painted.
    const auto leavingPopup = std::move(popup);
    // With `popup` moved out, `window()` is the child again. The pop-up itself is destroyed on
    // return, after the child's `UpdateWindow`.
    const HWND revealed = window();
    if (revealed == nullptr)
        return;
    attachWindow();
    InvalidateRect(revealed, nullptr, FALSE);
    UpdateWindow(revealed);
}

void WindowsControl::fitFrameToWindow() {
    RECT place{};
    if (!GetWindowRect(window(), &place))
        return;
    // The rectangle arrives in screen coordinates, while the frame is relative to the parent.
    MapWindowPoints(HWND_DESKTOP, GetParent(window()), reinterpret_cast<POINT*>(&place), 2);
    // The extra row is no part of the frame: on a monitor 1080 pixels high, the pop-up has 1081
    // and the frame covers 1080.
    if (coversMonitor())
        place.bottom -= UIWindow::popupOverhang;

    const PixelRect pixels = toPixelRect(place);
    frame = Rect::fromSize({static_cast<float>(pixels.left), static_cast<float>(pixels.top)},
                           logicalLength(pixels.width(), ui().scale(), width()),
                           logicalLength(pixels.height(), ui().scale(), height()));
}

// A pop-up keeps the size of its monitor whatever the frame says.
void WindowsControl::fitWindowToFrame() {
    if (coversMonitor() || window() == nullptr)
        return;
    if (!ui().isUIThread()) {
        // Resizing from here would wait for the window's thread, which waits for the root lock.
        PostMessageW(window(), fitWindowMessage, 0, 0);
        return;
    }
    const PixelRect size = snapToPixels(localBounds(), ui().scale());
    resizeWindow(window(), size.width(), size.height());
}

void WindowsControl::resized() {
    // The base class's handling may end this control, so no member is touched afterwards without a
    // check.
    const SafePointer self(this);
    RootControl::resized();
    if (!self)
        return;
    backBuffer.setSize(width(), height());
    invalidateRect(localBounds());
    fitWindowToFrame();
}

void WindowsControl::paintWithGdi(HDC target) {
    paintDirty(backBuffer);
    backBuffer.blitTo(target);
}

// The system's capture is taken when the first control asks and given back when none is left.
// Passing it from one control to another leaves it alone.
void WindowsControl::captureMouse(Control* control) {
    const HWND holder = window();
    if (control != nullptr && captured() == nullptr)
        SetCapture(holder);
    // Before the system's release, which would otherwise look like a capture taken away.
    RootControl::captureMouse(control);
    // Uses the local handle, and releases nothing if another window holds the capture by now.
    if (control == nullptr && GetCapture() == holder)
        ReleaseCapture();
}

void WindowsControl::focusChild(Control* focused) {
    RootControl::focusChild(focused);
    SetFocus(window());
}

// With `TPM_RETURNCMD` the choice is the return value, 0 if the menu was dismissed.
// `isShowingMenu` lets the destructor close the menu while this call is still waiting, after which
// no member may be touched.
int WindowsControl::trackMenu(HMENU menu, Point topLeft) {
    const HWND owner = window();
    const PixelPoint corner = windowRectOf(owner).topLeft() + snapToPixels(topLeft, ui().scale());
    isShowingMenu = true;
    const RootUnlock modal(*this);
    const int command = TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, corner.x, corner.y, owner, nullptr);
    if (!modal.rootAlive())
        return 0;
    isShowingMenu = false;
    return command;
}

// An id is given once and kept over restarts. The count begins at the housekeeping timer's 1, so
// the first timer gets 2 and the two kinds can't be confused.
void WindowsControl::startTimer(WindowsTimer& timer) {
    if (timer.id == 0)
        timer.id = ++lastTimerId;
    runningTimers.push_back(&timer);
    if (child.handle() != nullptr)
        SetTimer(child.handle(), timer.id, static_cast<UINT>(timer.interval.get()), nullptr);
}

void WindowsControl::stopTimer(WindowsTimer& timer) {
    if (std::erase(runningTimers, &timer) > 0 && child.handle() != nullptr)
        KillTimer(child.handle(), timer.id);
}

// A timer message may still be queued when its timer is stopped. Its id is then no longer among
// the running timers, and it is ignored.
void WindowsControl::fireTimer(UINT_PTR id) {
    if (id == housekeepingTimerId)
        doHousekeeping();
    else if (const auto timer = std::ranges::find(runningTimers, id, &WindowsTimer::id); timer != runningTimers.end())
        (*timer)->fire();
}

void WindowsControl::doHousekeeping() {
    const SafePointer self(this);
    // Fetched first, because following the monitor may destroy the control, and the queues are
    // drained even then.
    const auto hub = ui().eventHub();
    followMonitor();
    if (self && hover() != nullptr && isCursorOutside(window()))
        windowMouseLeave();
    hub->drain(EventQueue::frame);
    hub->drain(EventQueue::uiThread);
}

// Cheap tests come first, and the monitor is looked up only if the window's rectangle has changed.
// During a drag nothing is recorded, so the first call after it still sees the change.
// `currentMonitor` starts out null, so the first lookup sets the scale.
void WindowsControl::followMonitor() {
    if (isBackingScaleForced() || ui().backing().hasHostScale() || isChangingMonitor || isAnyWindowBeingMoved())
        return;
    const PixelRect rect = windowRectOf(window());
    if (std::exchange(lastWindowRect, rect) == rect)
        return;
    const HMONITOR monitor = MonitorFromWindow(window(), MONITOR_DEFAULTTONEAREST);
    if (std::exchange(currentMonitor, monitor) == monitor)
        return;

    // The new size may put the window mostly on the old monitor again, which must not count as a move.
    isChangingMonitor = true;
    // Runs even if setting the scale throws. Recording the rectangle that results keeps the next
    // tick from taking the control's own resizing for a move.
    const ScopeExit settle([self = SafePointer(this)] {
        if (self) {
            self->isChangingMonitor = false;
            self->lastWindowRect = windowRectOf(self->window());
        }
    });
    ui().backing().setScale(monitorBackingScale(monitor));
}

// Without user data, as during destruction, a message gets default processing. The lock ends with
// the `try` block, so `DefWindowProcW`, which may send further messages, runs without it.
LRESULT CALLBACK WindowsControl::dispatch(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* const control = reinterpret_cast<WindowsControl*>(GetWindowLongPtrW(target, GWLP_USERDATA))) {
        try {
            const RootLock lock(*control);
            if (const auto result = control->receive(target, message, wParam, lParam))
                return *result;
        } catch (...) { // NOLINT(bugprone-empty-catch)
            // No exception may reach the host's message loop; the message counts as unhandled.
        }
    }
    return DefWindowProcW(target, message, wParam, lParam);
}

// Timers come before the comparison with `window()`, since they belong to the child even while the
// pop-up is shown. Other messages to the covered child get default processing.
std::optional<LRESULT> WindowsControl::receive(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        fireTimer(wParam);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // The host destroyed its own window before closing the editor.
        if (target == child.handle())
            child.forget();
        else if (target == window())
            popup->forget();
        return std::nullopt;
    }
    return target == window() ? windowProc(message, wParam, lParam) : std::nullopt;
}

std::optional<LRESULT> WindowsControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Meaningful for mouse messages with client coordinates; the other cases ignore it.
    const Point pointer = toLogical(pointOf(lParam));
    switch (message) {
    case WM_CLOSE:
        if (!coversMonitor())
            return std::nullopt;
        fullScreen = false;
        return 1;
    // Claims the background as erased, which avoids flicker before the painting.
    case WM_ERASEBKGND:
        return 1;
    // Default processing would first offer the choice of cursor to the parent, here the host's
    // window.
    case WM_SETCURSOR:
        SetCursor(reinterpret_cast<HCURSOR>(GetClassLongPtrW(reinterpret_cast<HWND>(wParam), GCLP_HCURSOR)));
        return 1;
    case WM_NCPAINT:
        followMonitor();
        return std::nullopt;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return handleKey(message, wParam, lParam);
    // A move without a change of size leaves the frame as it is.
    case WM_WINDOWPOSCHANGED:
        if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOSIZE) == 0)
            fitFrameToWindow();
        break;
    case WM_CANCELMODE:
        cancelMode();
        break;
    case WM_CAPTURECHANGED:
        // The release will go to another window.
        if (captured() != nullptr && reinterpret_cast<HWND>(lParam) != window())
            cancelMode();
        break;
    case WM_MOUSEMOVE:
        windowMouseMove(pointer, modifiersOf(wParam));
        break;
    case WM_LBUTTONDOWN:
        windowMouseDown(MouseButton::left, pointer, modifiersOf(wParam));
        break;
    case WM_LBUTTONDBLCLK:
        windowMouseDown(MouseButton::left, pointer, modifiersOf(wParam) | modifier::doubleClick);
        break;
    case WM_LBUTTONUP:
        windowMouseUp(MouseButton::left, pointer, modifiersOf(wParam));
        break;
    // A right double click counts as another plain press, so that each release has its press.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        windowMouseDown(MouseButton::right, pointer, modifiersOf(wParam));
        break;
    case WM_RBUTTONUP:
        windowMouseUp(MouseButton::right, pointer, modifiersOf(wParam));
        break;
    case WM_MOUSEWHEEL:
        handleWheel(WheelAxis::vertical, wParam, lParam);
        break;
    case WM_MOUSEHWHEEL:
        handleWheel(WheelAxis::horizontal, wParam, lParam);
        break;
    case takeFocusMessage:
        SetFocus(window());
        break;
    case fitWindowMessage:
        fitWindowToFrame();
        break;
    default:
        return std::nullopt;
    }
    return 0;
}

/// Keys belong to the host: the space bar still starts playback.
std::optional<LRESULT> WindowsControl::handleKey(UINT message, WPARAM wParam, LPARAM lParam) {
    if (coversMonitor() && wParam == VK_ESCAPE) {
        fullScreen = false;
        return 0;
    }
    const HWND hostWindow = GetAncestor(child.handle(), GA_ROOT);
    // Posted, so the host's handling is not waited for. If the child were itself the root, the key
    // would come back to it endlessly, hence the comparison.
    if (hostWindow != nullptr && hostWindow != child.handle())
        PostMessageW(hostWindow, message, wParam, lParam);
    return std::nullopt;
}

// Reports each turn twice: as a step that grows with speed and as a fixed distance. One notch 20
// ms after the last has speed 10 / 20 = 0.5, so a step of 0.05 and a distance of 25. From 500 ms
// on, the step stays at its smallest, 0.002.
void WindowsControl::handleWheel(WheelAxis axis, WPARAM wParam, LPARAM lParam) {
    constexpr DWORD shortestIntervalMs = 10;
    constexpr DWORD longestIntervalMs = 500;
    constexpr float largestStepPerNotch = 0.1f;
    constexpr float distancePerNotch = 25.0f;
    constexpr Modifiers sidewaysKeys = modifier::shift | modifier::control;

    const DWORD nowMs = timeGetTime();
    DWORD& lastMs = axis == WheelAxis::vertical ? lastVerticalWheelMs : lastHorizontalWheelMs;
    // The unsigned difference stays right when the millisecond counter wraps around to 0.
    const DWORD intervalMs = std::clamp(nowMs - std::exchange(lastMs, nowMs), shortestIntervalMs, longestIntervalMs);
    const float speed = static_cast<float>(shortestIntervalMs) / static_cast<float>(intervalMs);

    Modifiers modifiers = modifiersOf(wParam);
    // Shift and Control together turn a vertical wheel sideways. Both are then removed, so that
    // the receiver doesn't act on them again.
    if (axis == WheelAxis::vertical && (modifiers & sidewaysKeys) == sidewaysKeys) {
        axis = WheelAxis::horizontal;
        modifiers &= ~sidewaysKeys;
    }
    const float turn = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    const Point notches = axis == WheelAxis::vertical ? Point{0.0f, turn} : Point{turn, 0.0f};
    // Unlike the other mouse messages, wheel messages give the pointer in screen coordinates.
    windowMouseWheel(toLogical(pointOf(lParam) - windowRectOf(window()).topLeft()), modifiers,
                     notches * (speed * largestStepPerNotch), notches * distancePerNotch);
}

Point WindowsControl::toLogical(PixelPoint point) const {
    return {static_cast<float>(point.x) / ui().scale(), static_cast<float>(point.y) / ui().scale()};
}

} // namespace gui
