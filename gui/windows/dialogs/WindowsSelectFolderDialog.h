/*
 * Declares the folder dialog, which holds a guarded pointer to the root and shows itself in run().
 */
#pragma once

#include "gui/controls/RootControl.h"
#include "gui/platform/SelectFolderDialog.h"

namespace gui {

class WindowsSelectFolderDialog : public SelectFolderDialog {
public:
    explicit WindowsSelectFolderDialog(RootControl& rootControl) : root(&rootControl) {}

    bool run() override;

private:
    SafePointer<RootControl> root;
};

} // namespace gui
