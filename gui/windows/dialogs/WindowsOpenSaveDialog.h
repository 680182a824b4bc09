/*
 * Declares one dialog class for both opening and saving; the mode picks the system function when
 * run() is called.
 */
#pragma once

#include "gui/controls/RootControl.h"
#include "gui/platform/OpenSaveDialog.h"

namespace gui {

class WindowsOpenSaveDialog : public OpenSaveDialog {
public:
    enum class Mode { open, save };

    WindowsOpenSaveDialog(RootControl& rootControl, Mode dialogMode) : root(&rootControl), mode(dialogMode) {}

    bool run() override;

private:
    SafePointer<RootControl> root;
    Mode mode;
};

} // namespace gui
