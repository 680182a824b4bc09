/*
 * Resizes a window and then the windows around it, up to and including the first that isn't a
 * plain child.
 */
#include "gui/platform/WindowFactory.h"
#include "gui/windows/UIWindow.h"

namespace gui {
namespace {

bool isPlainChild(HWND window) {
    return GetParent(window) && (GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_CAPTION)) == WS_CHILD;
}

} // namespace

void resizeWindowChain(NativeWindow window, int width, int height) {
    auto* current = static_cast<HWND>(window);
    while (isPlainChild(current)) {
        HWND parent = GetParent(current);
        const PixelRect inner = windowRectOf(current);
        const PixelRect outer = windowRectOf(parent);
        resizeWindow(current, width, height);
        // Margins survive: a 400-wide child in a 420-wide parent, set to 500, makes the parent
        // 520.
        width += outer.width() - inner.width();
        height += outer.height() - inner.height();
        current = parent;
    }
    resizeWindow(current, width, height);
}

} // namespace gui
