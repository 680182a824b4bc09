#pragma once

#include "gui/controls/RootControl.h"
#include "gui/windows/UIWindow.h"
#include "gui/windows/WindowsBitmap.h"

#include <optional>
#include <vector>

namespace gui {

class WindowsTimer;

/// The root control of a window on Windows. It turns the window's messages into pointer input and timer events, keeps
/// the window and its own frame the same size, follows the window from monitor to monitor (unless the user's settings
/// or the host fix the scale) and drains the event hub every 50 ms. Its subclasses paint.
class WindowsControl : public RootControl {
public:
    /// Throws `std::runtime_error` if the window cannot be made.
    WindowsControl(UserInterface& userInterface, HWND parentWindow, const PixelRect& place);
    ~WindowsControl() override;

    /// The child of the host's window, or the pop-up while in full-screen mode.
    HWND window() const { return (popup ? *popup : child).handle(); }
    NativeWindow nativeWindow() const override { return window(); }

    /// Modal. The chosen command, or 0 for none; the control may be gone by then.
    int trackMenu(HMENU menu, Point topLeft);

    void startTimer(WindowsTimer& timer);
    void stopTimer(WindowsTimer& timer);

    void captureMouse(Control* control) override;
    void resized() override;

protected:
    /// Handles a message to `window()`, under the root lock, and may destroy the control. Without a result, the
    /// message gets its default processing once the lock is released.
    virtual std::optional<LRESULT> windowProc(UINT message, WPARAM wParam, LPARAM lParam);

    void recreateWindow() override;
    void reattachWindow() override;
    void focusChild(Control* focused) override;

    /// Brings the back buffer up to date and copies it to a device context.
    void paintWithGdi(HDC target);

    bool coversMonitor() const { return popup != nullptr; }

private:
    static constexpr UINT_PTR housekeepingTimerId = 1;

    static LRESULT CALLBACK dispatch(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> receive(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

    void attachWindow();
    void fitFrameToWindow();
    void fitWindowToFrame();
    void fireTimer(UINT_PTR id);
    void doHousekeeping();
    void followMonitor();
    std::optional<LRESULT> handleKey(UINT message, WPARAM wParam, LPARAM lParam);
    void handleWheel(WheelAxis axis, WPARAM wParam, LPARAM lParam);
    Point toLogical(PixelPoint point) const;

    /// It keeps the timers in full-screen mode too, so that they outlive the pop-up.
    UIWindow child;
    std::unique_ptr<UIWindow> popup;
    WindowsBitmap backBuffer;
    bool isShowingMenu = false;

    std::vector<WindowsTimer*> runningTimers;
    UINT_PTR lastTimerId = housekeepingTimerId;

    HMONITOR currentMonitor = nullptr;
    PixelRect lastWindowRect;
    bool isChangingMonitor = false;

    DWORD lastHorizontalWheelMs = 0;
    DWORD lastVerticalWheelMs = 0;
};

} // namespace gui
