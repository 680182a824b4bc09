#pragma once

#include "gui/windows/WindowsControl.h"

namespace gui {

/// A window without OpenGL: the dirty area is painted in software into a back buffer, which GDI copies to the screen.
class NativeWindowsControl : public WindowsControl {
public:
    using WindowsControl::WindowsControl;

private:
    std::optional<LRESULT> windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void invalidateRect(const Rect& area) override;
};

} // namespace gui
