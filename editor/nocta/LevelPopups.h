#pragma once

#include "editor/nocta/Panel.h"

#include <array>
#include <optional>

namespace gui {
class PopupButton;
}

class BottomBar;
struct NoctaStyles;

/// The input and output level and pan knobs, on panels that rise from the bottom bar's level buttons. A button shows
/// its level, and a drag on it turns the level knob.
class LevelPopups final : Panel {
public:
    LevelPopups(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles, const BottomBar& bar);

    void parametersChanged(int index);
    /// Follows the bottom bar.
    void updateLayout();

    /// The index of the level whose button lies at a point in root coordinates.
    std::optional<int> findParameterAt(gui::Point point) const;

    /// Keeps the buttons usable under a MIDI learn overlay.
    void addButtonsTo(gui::Overlay& overlay) const;
    /// Has the overlay draw the open panels, with their knobs on top.
    void addPanelsTo(gui::Overlay& overlay) const;

private:
    struct Popup {
        const char* caption;
        const FloatPluginParameter& level;
        gui::PopupButton& button;
        gui::Image& panel;
        gui::Knob& panKnob;
        gui::Knob& stereoLevelKnob;
        gui::Knob& monoLevelKnob;
    };

    Popup buildPopup(const char* caption, FloatPluginParameter& level, FloatPluginParameter& pan,
                     gui::PopupButton& button, const NoctaStyles& styles);

    const BottomBar& bottomBar;
    std::array<Popup, 2> popups;
};
