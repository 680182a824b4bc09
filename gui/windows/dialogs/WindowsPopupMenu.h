#pragma once

#include "gui/menus/PopupMenu.h"

namespace gui {

class WindowsControl;

/// The Win32 menu exists only while it shows.
class WindowsPopupMenu : public PopupMenu {
public:
    explicit WindowsPopupMenu(WindowsControl& rootControl);

private:
    MenuItem* track(const Rect& below) override;

    SafePointer<WindowsControl> root;
};

} // namespace gui
