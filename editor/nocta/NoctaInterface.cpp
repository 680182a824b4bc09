#include "editor/nocta/NoctaInterface.h"

#include "editor/frame/midi/AbstractMidiLearnController.h"
#include "editor/nocta/BottomBar.h"
#include "editor/nocta/DisplayPanel.h"
#include "editor/nocta/ExpertPanel.h"
#include "editor/nocta/LevelPopups.h"
#include "editor/nocta/MainPanel.h"
#include "editor/nocta/NoctaStyles.h"
#include "editor/nocta/TopBarButtons.h"
#include "gui/animation/Animator.h"

#include <utility>

namespace {

/// Where there is no render thread to set the pace.
constexpr int framesPerSecond = 30;

} // namespace

NoctaInterface::NoctaInterface(std::unique_ptr<gui::UserInterface> window, NoctaPlugin& gate,
                               InterfaceListener* listener)
    : OrvendalePluginInterface(std::move(window), gate, listener), model(gate) {
    animator()->framesPerSecond = framesPerSecond;

    // What is built later lies on top.
    const NoctaStyles styles(ui());
    buildTopBar(*this, styles.barButton);
    displayPanel = std::make_unique<DisplayPanel>(*this, model);
    mainPanel = std::make_unique<MainPanel>(*this, model, styles, displayPanel->kneeDisplay());
    expertPanel = std::make_unique<ExpertPanel>(*this, model, styles);
    bottomBar = std::make_unique<BottomBar>(*this, model, styles, lightStyle());
    buildLogo();
    levelPopups = std::make_unique<LevelPopups>(*this, model, styles, *bottomBar);

    setMidiActivityLight(bottomBar->midiActivityLight());
    setFeatures({.enableMidiItem = true, .refreshAllAtOnce = true});
    finishConstruction();
}

NoctaInterface::~NoctaInterface() {
    // The controls outlive the panels, and a render thread must not paint them in between.
    shutDown();
}

/// The part of the logo that hangs from the top bar over the display.
void NoctaInterface::buildLogo() {
    placer().add<gui::Image>(0, 34).imageBitmap().loadResource("LogoBottom.png");
}

void NoctaInterface::parametersChanged(int index) {
    const gui::SafePointer self(this);
    OrvendalePluginInterface::parametersChanged(index);
    levelPopups->parametersChanged(index);
    expertPanel->parametersChanged(index);
    if (concerns(index, model.expertMode))
        resizeInterface();
    // Some hosts answer a resize by closing the editor and opening a new one.
    if (!self)
        return;
    mainPanel->parametersChanged(index);
    displayPanel->parametersChanged(index);
}

void NoctaInterface::numChannelsChanged() {
    const gui::SafePointer self(this);
    OrvendalePluginInterface::numChannelsChanged();
    if (!self)
        return;
    expertPanel->numChannelsChanged();
    displayPanel->numChannelsChanged();
}

void NoctaInterface::updateLayout() {
    levelPopups->updateLayout();
}

int NoctaInterface::findParameterAt(gui::Point point) const {
    if (const std::optional<int> level = levelPopups->findParameterAt(point))
        return *level;
    return OrvendalePluginInterface::findParameterAt(point);
}

std::unique_ptr<AbstractMidiLearnController> NoctaInterface::createMidiLearnController() {
    auto overlay = OrvendalePluginInterface::createMidiLearnController();
    levelPopups->addButtonsTo(*overlay);
    return overlay;
}

void NoctaInterface::setUpMidiLearnController(gui::Overlay& overlay) {
    levelPopups->addPanelsTo(overlay);
}
