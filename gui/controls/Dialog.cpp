/*
 * Covers the window on construction and deletes the children before the Control part is destroyed.
 */
#include "gui/controls/Dialog.h"

namespace gui {

Dialog::Dialog(UserInterface& userInterface) : Control(userInterface) {
    coverWindow();
}

Dialog::~Dialog() {
    deleteChildren();
}

} // namespace gui
