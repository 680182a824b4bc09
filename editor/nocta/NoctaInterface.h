#pragma once

#include "editor/maker/OrvendalePluginInterface.h"

#include <memory>

class BottomBar;
class DisplayPanel;
class ExpertPanel;
class LevelPopups;
class MainPanel;
class NoctaPlugin;

/// The gate's editor. Each region of the window is a class that builds its controls and keeps them in step with the
/// parameters.
///
/// The normal and the expert layout share one control tree: in the lower window the bottom bar covers the expert panel.
class NoctaInterface final : public OrvendalePluginInterface {
public:
    /// Throws `EResource` or `gui::EBitmap` for an image that is missing or damaged.
    NoctaInterface(std::unique_ptr<gui::UserInterface> window, NoctaPlugin& gate, InterfaceListener* listener);
    ~NoctaInterface() override;

    int findParameterAt(gui::Point point) const override;
    void parametersChanged(int index) override;
    void numChannelsChanged() override;
    void updateLayout() override;

    std::unique_ptr<AbstractMidiLearnController> createMidiLearnController() override;
    void setUpMidiLearnController(gui::Overlay& overlay) override;

private:
    void buildLogo();

    NoctaPlugin& model;
    std::unique_ptr<DisplayPanel> displayPanel;
    std::unique_ptr<MainPanel> mainPanel;
    std::unique_ptr<ExpertPanel> expertPanel;
    std::unique_ptr<BottomBar> bottomBar;
    std::unique_ptr<LevelPopups> levelPopups;
};
