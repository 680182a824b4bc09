#pragma once

#include "gui/windows/Handles.h"

namespace gui {

/// Gives a window the pixel format that every context here uses.
[[nodiscard]] bool setOpenGLPixelFormat(HWND window);

/// Owns a WGL context. It serves any window that has the pixel format.
class OpenGLContext {
public:
    /// Makes a context current on the calling thread for a scope, and then the one that was: a host may draw with
    /// OpenGL too.
    class Current {
    public:
        Current(const OpenGLContext& context, HDC surface);
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;
        ~Current();

        explicit operator bool() const { return succeeded; }

    private:
        HDC previousSurface = wglGetCurrentDC();
        HGLRC previousContext = wglGetCurrentContext();
        bool succeeded;
    };

    /// Sets the window's pixel format. False if the driver gives no context, or none that swaps without waiting.
    [[nodiscard]] bool create(HWND window);

private:
    UniqueHandle<HGLRC, wglDeleteContext> handle;
};

} // namespace gui
