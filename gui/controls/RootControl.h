#pragma once

#include "core/platform/CriticalSection.h"
#include "gui/controls/Control.h"

#include <atomic>

namespace gui {

class Bitmap;
class Timer;

/// The system's handle of a window.
using NativeWindow = void*;

/// The top of a window's tree. It owns the lock that the user-interface thread and the render thread take turns with
/// (see `RootLock`), collects the dirty area, and routes the window's pointer messages.
///
/// Every press and wheel gesture that it lets begin also ends, once, on the same control.
class RootControl : public Control, public LockedObject {
public:
    explicit RootControl(UserInterface& userInterface);
    ~RootControl() override;

    Property<bool> fullScreen{false, this};

    // The window's messages, in root coordinates. Any of them may destroy the root.

    void windowMouseDown(MouseButton button, Point point, Modifiers modifiers);
    void windowMouseMove(Point point, Modifiers modifiers);
    void windowMouseUp(MouseButton button, Point point, Modifiers modifiers);
    void windowMouseWheel(Point point, Modifiers modifiers, Point steps, Point deltas);

    /// The pointer is outside the window. Does nothing while a control has captured it.
    void windowMouseLeave();

    /// The system took the mouse away: a left press ends without a click.
    void cancelMode();

    /// Gives all pointer input to a control, or with null back to the tree.
    virtual void captureMouse(Control* control);
    Control* captured() const { return captured_.get(); }

    /// Call before the editor is destroyed. Ends the open gestures, and lets go of the root lock for good however
    /// deeply this thread holds it.
    virtual void shutdown();

    virtual NativeWindow nativeWindow() const { return nullptr; }

    /// True while the tree moves into or out of full screen.
    bool isSwitching() const { return switching; }

    /// The bounding box of what needs painting.
    const Rect& dirtyRect() const { return dirty; }

    /// Returns the dirty rectangle and empties it. What is invalidated while painting is then due at the next frame.
    Rect takeDirtyRect();

    /// Paints the dirty rectangle into a bitmap of the window's size.
    void paintDirty(Bitmap& bitmap);

    void paint(Canvas& canvas) override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    /// Moves the tree into a window that fills the monitor.
    virtual void recreateWindow() {}

    /// Moves it back into the host's window.
    virtual void reattachWindow() {}

    void invalidateRect(const Rect& area) override;

private:
    friend class Control;
    friend class RootLock;
    friend class RootUnlock;

    Control& target();
    bool leftPressOpen() const;
    void releaseWheelCapture();
    void cancelLeftPress();
    void cancelRightPress();
    bool dispatchWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas);
    void endWheelGesture();

    /// Returns how deeply the calling thread held the lock.
    int releaseLockCompletely();

    /// Open `RootLock`s; guarded by the lock itself.
    int lockDepth = 0;
    /// Counts the shut-downs, each of which voids the `RootLock`s and `RootUnlock`s that were open.
    std::atomic<int> lockEpoch = 0;

    bool switching = false;
    bool leftButtonDown = false;
    SafePointer<Control> captured_;
    /// Who got the last press of each button, and who took the open wheel gesture.
    SafePointer<Control> leftPressed;
    SafePointer<Control> rightPressed;
    SafePointer<Control> wheelTarget;
    std::unique_ptr<Timer> wheelTimer;
    Rect dirty;
};

} // namespace gui
