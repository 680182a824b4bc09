#pragma once

#include "editor/nocta/Panel.h"

class CircularLevelMeterDisplay;
class KneeDisplay;
struct NoctaStyles;

/// What both layouts show around the display: threshold, ratio and range to its left, the style and the timing to its
/// right, and the display and expert switches.
class MainPanel final : Panel {
public:
    MainPanel(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles,
              const KneeDisplay& kneeDisplay);

    void parametersChanged(int index);

private:
    void buildDynamicsKnobs(const NoctaStyles& styles, const KneeDisplay& kneeDisplay);
    void buildTimingControls(const NoctaStyles& styles);
    void buildSwitches(const NoctaStyles& styles);
    void showControlsOfStyle();

    /// The Upward style has a threshold and a ratio of its own, in the same places.
    struct StyleControls {
        gui::Image* scales = nullptr;
        gui::Knob* threshold = nullptr;
        gui::Knob* ratio = nullptr;

        void setVisible(bool visible) const;
    };

    StyleControls usualControls;
    StyleControls upwardControls;
    CircularLevelMeterDisplay* circularMeter = nullptr;
    gui::Knob* lookaheadKnob = nullptr;
};
