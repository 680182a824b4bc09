#pragma once

#include "editor/nocta/Panel.h"
#include "gui/widgets/Light.h"

namespace gui {
class PopupButton;
}

struct NoctaStyles;

/// The row along the window's lower edge: MIDI, oversampling, channel mode, bypass, and the two level buttons, to which
/// `LevelPopups` adds panels and texts.
class BottomBar final : Panel {
public:
    BottomBar(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles,
              gui::Light::Style& lightStyle);

    /// The y of its upper edge.
    float top() const;
    gui::Light& midiActivityLight() const { return *midiActivityLight_; }
    gui::PopupButton& inputButton() const { return *inputButton_; }
    gui::PopupButton& outputButton() const { return *outputButton_; }

private:
    // The bar lines its children up in the order in which these add them.
    void addMidiButtons();
    void addOversamplingSelector();
    void addChannelModeSelector();
    void addBypassSwitch();
    gui::PopupButton& addLevelButton();

    gui::SelectButton& addSelector(AbstractPluginParameter& parameter, float width);
    gui::Label& addCaptionBefore(gui::Control& control, int width, const std::string& text);

    gui::Button::Style& buttonStyle;
    gui::ControlBar* bar = nullptr;
    gui::Light* midiActivityLight_ = nullptr;
    gui::PopupButton* inputButton_ = nullptr;
    gui::PopupButton* outputButton_ = nullptr;
};
