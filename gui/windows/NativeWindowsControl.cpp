/*
 * Software painting: an invalidated area goes to the base class and, in pixels, to Windows, whose
 * paint message then updates the back buffer and copies it out.
 */
#include "gui/windows/NativeWindowsControl.h"

#include "gui/platform/UserInterface.h"
#include "gui/windows/Handles.h"

namespace gui {

std::optional<LRESULT> NativeWindowsControl::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        // The temporary context lives until the end of the statement, so it outlasts the copy.
        paintWithGdi(PaintContext(window()).get());
        return 0;
    case WM_PRINTCLIENT:
        paintWithGdi(reinterpret_cast<HDC>(wParam));
        return 1;
    default:
        return WindowsControl::windowProc(message, wParam, lParam);
    }
}

void NativeWindowsControl::invalidateRect(const Rect& area) {
    WindowsControl::invalidateRect(area);
    const PixelRect pixels = snapToPixels(area, ui().scale());
    const RECT rect{pixels.left, pixels.top, pixels.right, pixels.bottom};
    // A null window would mean every window on the screen.
    if (window() != nullptr)
        InvalidateRect(window(), &rect, FALSE);
}

} // namespace gui
