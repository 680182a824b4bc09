#pragma once

#include "gui/widgets/MultiLabel.h"

namespace gui {

/// One line of text: `label.line().text = "Threshold";`
class Label : public MultiLabel {
public:
    explicit Label(UserInterface& userInterface) : MultiLabel(userInterface, 1) {}
};

} // namespace gui
