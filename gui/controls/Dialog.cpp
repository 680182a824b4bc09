#include "gui/controls/Dialog.h"

#include "gui/controls/RootControl.h"
#include "gui/platform/UserInterface.h"

namespace gui {

Dialog::Dialog(UserInterface& userInterface) : Control(userInterface) {
    parent = &ui().rootControl();
    frame = ui().rootControl().localBounds();
    anchors = anchor::all;
}

Dialog::~Dialog() {
    deleteChildren();
}

} // namespace gui
