#pragma once

#include "editor/nocta/Panel.h"

class KneeDisplay;
class LevelMeterDisplay;
class LevelTimeDisplay;

/// The middle of the window: the scrolling history with the transfer curve over it, the meter and its peak readout.
class DisplayPanel final : Panel {
public:
    DisplayPanel(GenericPluginInterface& owner, NoctaPlugin& plugin);

    const KneeDisplay& kneeDisplay() const { return *kneeDisplay_; }

    void parametersChanged(int index);
    void numChannelsChanged();

private:
    /// Puts the curve's corner on the pixel row of the display's threshold line.
    class KneeDisplayTransformSource final : public NoctaPlugin::NoctaTransformSource {
    public:
        explicit KneeDisplayTransformSource(const DisplayPanel& owner)
            : NoctaTransformSource(owner.model), panel(owner) {}

        float snapLevel(float levelDb) const override;

    private:
        const DisplayPanel& panel;
    };

    void buildLevelDisplay();
    void buildHistory();
    void buildKneeDisplay();
    void buildLevelMeters();
    void fadeDisplays();
    void fadeOpacity(gui::Control& control, int target);

    KneeDisplayTransformSource kneeTransformSource{*this};
    LevelTimeDisplay* levelTimeDisplay = nullptr;
    KneeDisplay* kneeDisplay_ = nullptr;
    LevelMeterDisplay* levelMeter = nullptr;
};
