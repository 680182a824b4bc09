#pragma once

#include "gui/controls/Control.h"

namespace gui {

/// A control that covers the whole window from the moment it is made, and takes its children with it when it goes.
class Dialog : public Control {
public:
    explicit Dialog(UserInterface& userInterface);
    ~Dialog() override;
};

} // namespace gui
