/*
 * Builds the parts that the maker's editors share, in two stages around a product's own
 * construction. The constructor makes the animator and then the styles, so a derived constructor
 * finds both ready when it builds its controls. `finishConstruction` comes last: it styles the
 * value display and adds the hint window, whose position depends on the Help button. The window
 * owns the styles, and this class keeps plain pointers that it hands by reference to the About box
 * and the MIDI learn overlay.
 */
#include "editor/maker/OrvendalePluginInterface.h"

#include "core/resources/Resources.h"
#include "editor/frame/parameters/ParameterValueDisplay.h"
#include "editor/frame/topbar/TopBar.h"
#include "editor/maker/AboutDialog.h"
#include "editor/maker/MidiLearnController.h"
#include "gui/animation/Animator.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/ImageLabel.h"

#include <cmath>
#include <utility>

namespace {

// A tick about every 67 ms (1000 / 15).
constexpr int framesPerSecond = 15;

/// A narrower editor gets the brief MIDI learn instruction.
constexpr float widthForFullInstruction = 700.0f;

constexpr int helpHintTop = 3;
/// From the hint's right edge to the middle of the Help button.
constexpr float helpHintGap = 10.0f;

constexpr gui::Color black{0, 0, 0, gui::fullOpacity};

} // namespace

OrvendalePluginInterface::OrvendalePluginInterface(std::unique_ptr<gui::UserInterface> window, GenericPlugin& model,
                                                   InterfaceListener* listener)
    : GenericPluginInterface(std::move(window), model, listener, backgroundImageName()) {
    createAnimator();
    createStyles();
}

// Runs while the arguments for the base constructor are made, so it is static and touches no
// member. Either resolution is enough to return the plain name.
std::string OrvendalePluginInterface::backgroundImageName() {
    const std::string name = "Background.png";
    return resourceExists(name) || resourceExists(highResolutionName(name)) ? name : std::string();
}

// `setAnimator` has to come first, since the lines after it reach the animator through
// `animator()`. Running starts last, once handler and rate are set.
void OrvendalePluginInterface::createAnimator() {
    setAnimator(std::make_unique<gui::Animator>(ui()));
    animator()->frame.setPrimaryHandler(this, &GenericPluginInterface::frameTick);
    animator()->framesPerSecond = framesPerSecond;
    animator()->running = true;
}

void OrvendalePluginInterface::createStyles() {
    dialogButtonStyle_ = &ui().create<gui::Button::Style>();
    dialogButtonStyle_->setImages("ButtonDialogNormal.png", "ButtonDialogActive.png", "ButtonDialogDown.png");
    dialogButtonStyle_->labelColor = black;

    removeButtonStyle_ = &ui().create<gui::Button::Style>();
    removeButtonStyle_->setImages({}, {}, {}, "IconRemove.png");
    removeButtonStyle_->width = 12.0f;
    removeButtonStyle_->height = 12.0f;
    removeButtonStyle_->iconOpacity = 128;

    lightStyle_ = &ui().create<gui::Light::Style>();
    lightStyle_->offBitmap().loadResource("LightOff.png");
    lightStyle_->onBitmap().loadResource("LightOn.png");

    // Takes the address of the button style made above, so that one must be created first.
    dialogStyle_ = &ui().create<GenericDialog::Style>();
    dialogStyle_->imageName = "DialogGeneric.png";
    dialogStyle_->buttonStyle = dialogButtonStyle_;
    dialogStyle_->contentOrigin = gui::Point{124.0f, 29.0f};
}

// Called during construction, so an override takes effect only once its own class's constructor is
// running.
void OrvendalePluginInterface::styleValueDisplay(ParameterValueDisplay& display) {
    display.frameSpace = 10.0f;
    display.inset = 7.0f;
    display.leftMargin = 3.0f;
    display.rightMargin = 3.0f;
    display.backgroundImage().loadResource("ParameterValueDisplayBackground.png");
    display.setTextColor(black.faded(210));
    display.borderColor = black.faded(116);
    display.alignment = gui::Alignment::center;
    display.minimumWidth = 48.0f;
    display.hitThreshold = gui::fullOpacity;
    display.visible = false;
}

void OrvendalePluginInterface::finishConstruction() {
    // The product's constructor may have left the placer inside a group, but the hint belongs to
    // the root.
    placer().returnToRoot();
    styleValueDisplay(valueDisplay());

    helpHintWindow = &placer().add<gui::ImageLabel>(0, helpHintTop);
    helpHintWindow->backgroundBitmap().loadResource("HelpHintBackground.png");
    helpHintWindow->margins = gui::Rect{15.0f, 10.0f, 35.0f, 15.0f};

    afterOpen();
    positionHelpHint();
}

void OrvendalePluginInterface::positionHelpHint() {
    if (!helpHintWindow)
        return;
    // With Help at x 500 and 20 wide, `right` is 500 + 10 - 10 = 500, and a hint 180 wide starts
    // at 320. Without a Help button the hint ends at the window's right edge.
    const gui::Button* help = topBar().control(TopBarControl::help);
    const float right = help ? help->positionInRoot().x + help->width() / 2 - helpHintGap : rootControl().width();
    helpHintWindow->setX(std::trunc(right) - helpHintWindow->width());
}

gui::Dialog* OrvendalePluginInterface::showAboutDialog() {
    return &ui().adopt(std::make_unique<AboutDialog>(*this, *dialogStyle_));
}

std::unique_ptr<AbstractMidiLearnController> OrvendalePluginInterface::createMidiLearnController() {
    auto overlay = std::make_unique<MidiLearnController>(*this, *dialogButtonStyle_, *removeButtonStyle_,
                                                         "MidiLearnLabel.png", "MidiLearnLabelBackground.png");
    overlay->instructionLabel().setPosition({});
    overlay->instructionLabel().margins = gui::Rect{8.0f, 11.0f, 35.0f, 10.0f};
    // At a width of 699 the brief text is set; from 700 on the overlay keeps the text it was built
    // with.
    if (rootControl().width() < widthForFullInstruction)
        overlay->setTexts(MidiLearnController::TextLength::brief);
    overlay->labelOffset = gui::Point{2.0f, -2.0f};
    overlay->closeOffset = gui::Point{7.0f, 7.0f};
    overlay->removeOffset = gui::Point{-20.0f, 3.0f};
    overlay->colour = black.faded(80);
    return overlay;
}
