#pragma once

#include "gui/Geometry.h"
#include "gui/controls/SafePointer.h"
#include "gui/menus/MenuItem.h"

namespace gui {

class UserInterface;

/// A menu that the system shows. Made by `UserInterface::createPopupMenu`.
class PopupMenu : public Menu {
public:
    /// Fired, with the `PopupMenu*`, just before the menu shows: the time to bring its items up to date.
    NotifyEvent opening;

    /// Shows the menu below a rectangle in root coordinates, waits, and selects the chosen item. The host may close
    /// the editor meanwhile; nothing is selected then. Ignored off the user-interface thread.
    void show(const Rect& below);

    Lifetime::Token token() const { return lifetime.token(); }

protected:
    explicit PopupMenu(UserInterface& userInterface) : ui(userInterface) {}

    /// Runs the system's menu loop inside a `RootUnlock` and returns the chosen item, or null. It must not touch the
    /// menu, its items or the window after the loop: they may be gone.
    virtual MenuItem* track(const Rect& below) = 0;

private:
    UserInterface& ui;
    Lifetime lifetime;
};

} // namespace gui
