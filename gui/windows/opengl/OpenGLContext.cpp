/*
 * Prepares a window for OpenGL, creates a context for it and makes that current for a scope at a
 * time. The order in create matters: WGL needs the pixel format before the context, and a current
 * context before it hands out extension functions. A driver whose swap interval cannot be
 * controlled is turned down.
 */
#include "gui/windows/opengl/OpenGLContext.h"

#include "gui/windows/opengl/OpenGL.h"

#include <string_view>

namespace gui {
namespace {

/// The render thread paces itself, so swapping must not wait for the vertical blank.
bool switchOffSwapInterval() {
    const auto getExtensions = findOpenGLFunction<const char*(WINAPI*)()>("wglGetExtensionsStringEXT");
    const auto setSwapInterval = findOpenGLFunction<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT");
    const char* const extensions = getExtensions != nullptr ? getExtensions() : nullptr;
    if (extensions == nullptr || setSwapInterval == nullptr ||
        std::string_view(extensions).find("WGL_EXT_swap_control") == std::string_view::npos)
        return false;
    setSwapInterval(0);
    return true;
}

} // namespace

bool setOpenGLPixelFormat(HWND window) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cAlphaBits = 8;

    const WindowContext surface(window);
    try {
        const int format = surface.get() != nullptr ? ChoosePixelFormat(surface.get(), &wanted) : 0;
        // Windows lets a window's pixel format be set only once.
        return format != 0 && SetPixelFormat(surface.get(), format, &wanted);
    } catch (...) {
        // This is the call that loads the driver, and some throw.
        return false;
    }
}

// The previous surface and context are declared first, so they are read before this call replaces
// them.
OpenGLContext::Current::Current(const OpenGLContext& context, HDC surface)
    : succeeded(context.handle && surface != nullptr && wglMakeCurrent(surface, context.handle.get())) {}

OpenGLContext::Current::~Current() {
    // If nothing was current before, both are null and the thread is left without a context.
    wglMakeCurrent(previousSurface, previousContext);
}

bool OpenGLContext::create(HWND window) {
    if (!setOpenGLPixelFormat(window))
        return false;
    const WindowContext surface(window);
    handle.reset(wglCreateContext(surface.get()));
    const Current current(*this, surface.get());
    return current && switchOffSwapInterval();
}

} // namespace gui
