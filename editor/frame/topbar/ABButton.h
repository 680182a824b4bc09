#pragma once

#include "gui/widgets/Button.h"

/// Reads "A/B", with the active state's letter bright and the other dim.
class ABButton final : public gui::Button {
public:
    ABButton(gui::UserInterface& userInterface, Style& sharedStyle);

    /// The active slot of `GenericPlugin::CompareStates`: 0 for A, 1 for B.
    Property<int> state{0, this};

    void propertyChanged(AbstractProperty& property) override;

private:
    void paintLabel(gui::Canvas& canvas, gui::Point origin) override;

    std::array<std::unique_ptr<gui::Text>, 2> halves;
};
