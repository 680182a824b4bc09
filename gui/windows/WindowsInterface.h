#pragma once

#include "gui/Geometry.h"
#include "gui/platform/UserInterface.h"

#include <windows.h>

namespace gui {

class WindowsControl;

/// An editor window on Windows. It draws with OpenGL where the settings allow it and the driver can, else with GDI.
class WindowsInterface : public UserInterface {
public:
    /// `placement` is in the host window's pixels; a `scale` of 0 leaves the choice to the settings and the monitors.
    /// Throws `std::runtime_error` if no window can be made.
    WindowsInterface(HWND hostWindow, const Rect& placement, float scale);
    ~WindowsInterface() override;

    std::unique_ptr<Bitmap> createBitmap() override;
    std::unique_ptr<OpenSaveDialog> createOpenDialog() override;
    std::unique_ptr<PopupMenu> createPopupMenu() override;
    std::unique_ptr<OpenSaveDialog> createSaveDialog() override;
    std::unique_ptr<SelectFolderDialog> createSelectFolderDialog() override;
    std::unique_ptr<Text> createText() override;
    std::unique_ptr<TextEditor> createTextEditor() override;
    std::unique_ptr<Timer> createTimer() override;

    int doubleClickHeight() const override;
    int doubleClickTime() const override;
    MessageResult showMessageBox(const std::string& text, MessageKind kind) override;

private:
    std::unique_ptr<WindowsControl> createRootControl(HWND hostWindow, const PixelRect& place);
    WindowsControl& windowsRoot() const;
};

} // namespace gui
