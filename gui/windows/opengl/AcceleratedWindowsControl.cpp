/*
 * Keeps a window's render thread in step with the life of the window. WM_PAINT on the
 * user-interface thread starts the thread, which from then on calls renderFrame through the
 * callback bound in the constructor. Closing, recreating or reattaching the window stops the
 * thread first, and the next paint can start it again. Calls that may destroy the control are
 * followed by a check of a SafePointer before members are touched.
 */
#include "gui/windows/opengl/AcceleratedWindowsControl.h"

#include "core/object/ScopeExit.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/UserInterface.h"

namespace gui {

AcceleratedWindowsControl::AcceleratedWindowsControl(UserInterface& userInterface, HWND parentWindow,
                                                     const PixelRect& place)
    : WindowsControl(userInterface, parentWindow, place), renderer(userInterface.backing()),
      renderThread(*this, context, renderer, [this](bool lastFrameWasLost) { return renderFrame(lastFrameWasLost); }) {
    usable = renderThread.isUsable() && createContext();
}

AcceleratedWindowsControl::~AcceleratedWindowsControl() {
    // The thread uses the context, renderer and canvas, so it has to end before the members are
    // destroyed.
    stopRenderThread(RenderThread::Command::close);
}

bool AcceleratedWindowsControl::createContext() {
    if (!context.create(window()))
        return false;
    const WindowContext surface(window());
    const OpenGLContext::Current current(context, surface.get());
    return current && renderer.initialize();
}

void AcceleratedWindowsControl::shutdown() {
    // Set before the base class runs, so that a paint arriving during the shutdown does not start
    // the thread again.
    isShutDown = true;
    const SafePointer self(this);
    WindowsControl::shutdown();
    if (self)
        stopRenderThread(RenderThread::Command::close);
}

void AcceleratedWindowsControl::stopRenderThread(RenderThread::Command how) {
    if (!renderThread.isRunning())
        return;
    // The thread takes the root lock for each frame it draws. Waiting for it with the lock held
    // would be a deadlock.
    const RootUnlock unlock(*this);
    renderThread.stop(how);
}

void AcceleratedWindowsControl::recreateWindow() {
    stopRenderThread(RenderThread::Command::stopKeepingTextures);
    const SafePointer self(this);
    WindowsControl::recreateWindow();
    if (!self)
        return;
    if (coversMonitor() && !setOpenGLPixelFormat(window())) {
        fullScreen.setSilently(false);
        WindowsControl::reattachWindow();
    } else {
        // Whichever window is current, its next paint starts the thread again.
        InvalidateRect(window(), nullptr, FALSE);
    }
}

void AcceleratedWindowsControl::reattachWindow() {
    stopRenderThread(RenderThread::Command::stopKeepingTextures);
    WindowsControl::reattachWindow();
}

void AcceleratedWindowsControl::resized() {
    const SafePointer self(this);
    {
        // Resizing can come back here from within the base class. With two calls nested, the inner
        // one returns at depth 1 and only the outer one, at 0, waits for a frame.
        ++resizeDepth;
        const ScopeExit leave([&self] {
            if (self)
                --self->resizeDepth;
        });
        WindowsControl::resized();
    }
    if (!self || resizeDepth > 0 || !ui().isUIThread() || !renderThread.isRunning())
        return;
    // Asked for before the lock is released, so that a frame finished earlier cannot pass for the
    // one at the new size.
    renderThread.requestFrame();
    const RootUnlock unlock(*this);
    renderThread.waitForFrame();
}

std::optional<LRESULT> AcceleratedWindowsControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The host is taking the window away. No driver may be left drawing into it.
    if (message == WM_DESTROY)
        stopRenderThread(RenderThread::Command::close);
    if (message != WM_PAINT)
        return WindowsControl::windowProc(message, wParam, lParam);
    handlePaint();
    return 0;
}

void AcceleratedWindowsControl::handlePaint() {
    const auto needsThread = [this] { return !renderThread.isRunning() && !isShutDown; };
    const SafePointer self(this);
    if (needsThread())
        advanceToNextFrame();
    if (!self)
        return;

    if (const PaintContext target(window()); needsThread()) {
        invalidateRect(localBounds());
        paintWithGdi(target.get());
    }
    // Leaves the whole window dirty, or the thread's first pass would find nothing to draw.
    invalidateRect(localBounds());
    // Only now: the window has one device context, which the paint had clipped.
    if (needsThread())
        renderThread.start(window());
}

/// On the user-interface thread, this may destroy the control.
void AcceleratedWindowsControl::advanceToNextFrame() {
    const SafePointer self(this);
    const auto hub = ui().eventHub();
    hub->drain(EventQueue::frame);
    if (self)
        ui().tickFrameTimers();
}

bool AcceleratedWindowsControl::renderFrame(bool lastFrameWasLost) {
    advanceToNextFrame();
    // A lost frame has already taken the dirty rectangle, so the flag is what gets it painted
    // again.
    if ((dirtyRect().isEmpty() && !lastFrameWasLost) || !IsWindowVisible(window()))
        return false;

    // A swap leaves nothing of the last frame, so however little is dirty, all is painted.
    takeDirtyRect();
    renderer.beginFrame(
        snapToPixels(localBounds(), ui().scale()).moved({0, coversMonitor() ? UIWindow::popupOverhang : 0}));
    canvas.origin = Point{};
    canvas.clip = localBounds();
    canvas.opacity = fullOpacity;
    paintTree(canvas);
    return true;
}

} // namespace gui
