#include "gui/platform/WindowFactory.h"

#include <windows.h>

namespace gui {
namespace {

SIZE sizeOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool isPlainChild(HWND window) {
    return GetParent(window) && (GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_CAPTION)) == WS_CHILD;
}

void resize(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace

void resizeWindowChain(NativeWindow window, int width, int height) {
    auto* current = static_cast<HWND>(window);
    while (isPlainChild(current)) {
        HWND parent = GetParent(current);
        const SIZE inner = sizeOf(current);
        const SIZE outer = sizeOf(parent);
        resize(current, width, height);
        width += outer.cx - inner.cx;
        height += outer.cy - inner.cy;
        current = parent;
    }
    resize(current, width, height);
}

} // namespace gui
