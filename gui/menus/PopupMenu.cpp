/*
 * Shows a menu and selects the choice, checking after each outside call that menu and window still
 * exist.
 */
#include "gui/menus/PopupMenu.h"

#include "gui/controls/RootControl.h"
#include "gui/platform/UserInterface.h"

namespace gui {

void PopupMenu::show(const Rect& below) {
    if (!ui.isUIThread())
        return;
    const SafePointer self(this);
    const SafePointer root(&ui.rootControl());
    opening.fire(this);
    if (!self || !root)
        return;

    MenuItem* chosen = track(below);
    // The loop may have outlived the item, hence the search before the call.
    if (self && root && contains(chosen))
        chosen->select();
    if (root)
        root->ui().noteMenuClosed();
}

} // namespace gui
