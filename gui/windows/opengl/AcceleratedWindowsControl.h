#pragma once

#include "gui/windows/WindowsControl.h"
#include "gui/windows/opengl/AcceleratedRenderer.h"
#include "gui/windows/opengl/RenderThread.h"

namespace gui {

/// A window that a render thread of its own draws with OpenGL. The first WM_PAINT is answered with GDI, so that the
/// window never shows empty, and starts the thread.
class AcceleratedWindowsControl : public WindowsControl {
public:
    AcceleratedWindowsControl(UserInterface& userInterface, HWND parentWindow, const PixelRect& place);
    ~AcceleratedWindowsControl() override;

    /// False if OpenGL could not be set up; the control is then only fit to be destroyed.
    bool isUsable() const { return usable; }

    /// Returns once a frame has been drawn at the new size.
    void resized() override;
    void shutdown() override;

private:
    std::optional<LRESULT> windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void recreateWindow() override;
    void reattachWindow() override;

    bool createContext();
    void handlePaint();
    void advanceToNextFrame();
    bool renderFrame(bool lastFrameWasLost);
    void stopRenderThread(RenderThread::Command how);

    OpenGLContext context;
    AcceleratedRenderer renderer;
    Canvas canvas{renderer};
    RenderThread renderThread;
    bool usable = false;
    bool isShutDown = false;
    int resizeDepth = 0;
};

} // namespace gui
