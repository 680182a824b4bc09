#pragma once

#include "editor/nocta/Panel.h"

namespace gui {
class Label;
}

struct NoctaStyles;

/// The strip that the expert layout uncovers: the side chain's source, levels and filter, and the wet and dry levels.
class ExpertPanel final : Panel {
public:
    ExpertPanel(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles);

    void parametersChanged(int index);
    void numChannelsChanged() { updateExpertBackground(); }

private:
    /// Shows a cut-off frequency, and takes a typed one.
    struct Readout {
        void filterHandleDoubleClicked();
        void updateFrequencyLabel() const;

        NoctaParameters::FilterFreqParameter& parameter;
        gui::Label* label = nullptr;
    };

    /// Whether a knob has its parameter to itself, or takes turns with a knob of the other channel count.
    enum class Binding { fixed, whileShown };

    gui::Knob& addKnobFor(int numChannels, int x, int y, gui::Knob::Style& style, AbstractPluginParameter& parameter,
                          Binding binding);
    void buildStereoKnobs(const NoctaStyles& styles);
    void buildMonoKnobs(const NoctaStyles& styles);
    void buildSideChainSwitch();
    void buildFilterController();
    void buildAuditionSwitch(const NoctaStyles& styles);
    void updateExpertBackground();
    void frequencyTextEntered(void* sender);

    gui::Image* stereoBackground = nullptr;
    gui::Image* midSideBackground = nullptr;
    gui::Image* monoBackground = nullptr;
    Readout highPass{model.highPassFrequency};
    Readout lowPass{model.lowPassFrequency};
};
