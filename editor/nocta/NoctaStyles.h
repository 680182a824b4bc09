#pragma once

#include "gui/widgets/Button.h"
#include "gui/widgets/Knob.h"

#include <string>

/// The looks that the editor's controls share. The window owns them, so this is only needed while building.
struct NoctaStyles {
    static constexpr gui::Color textColor{230, 230, 230, gui::fullOpacity};

    explicit NoctaStyles(gui::UserInterface& ui);

    /// From the images "Button<kind>Normal.png", "...Active.png" and "...Down.png".
    static gui::Button::Style& makeButtonStyle(gui::UserInterface& ui, const std::string& kind,
                                               const std::string& offIcon = {}, const std::string& onIcon = {});

    gui::Button::Style& genericButton;
    gui::Button::Style& barButton;
    gui::Button::Style& enabledButton;

    gui::Knob::Style& largeKnob;
    gui::Knob::Style& normalKnob;
    gui::Knob::Style& smallKnob;
    /// A ring for a pan or mix, and the level knob that sits inside it.
    gui::Knob::Style& outerKnob;
    gui::Knob::Style& innerKnob;

    /// From an outer knob's top left corner to its inner knob's, on both axes.
    static constexpr int innerKnobOffset = 12;
};
