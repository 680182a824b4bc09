#pragma once

// The OpenGL headers, in the order they need.

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>

namespace gui {

/// An entry point of the current context, or null.
template <typename Function>
Function findOpenGLFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

} // namespace gui
