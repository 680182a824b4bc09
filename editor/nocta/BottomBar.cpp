/*
 * Lays out the strip along the window's lower edge and connects its controls to the model or the
 * editor. The constructor sizes a background image from the root control, then makes a control bar
 * the placer's current group, so that the later additions line up in it in call order. Parameters
 * are tied to their controls with `bindControl`, while the MIDI buttons and the level buttons are
 * registered with the editor for others to use.
 */
#include "editor/nocta/BottomBar.h"

#include "core/math/Rounding.h"
#include "editor/frame/NumChannelsDelegate.h"
#include "editor/nocta/Hints.h"
#include "editor/nocta/NoctaStyles.h"
#include "gui/controls/ControlBar.h"
#include "gui/controls/RootControl.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/PopupButton.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"

namespace {

constexpr int backgroundHeight = 25;
// Tied to both sides and the bottom, the strip widens with the window and keeps its height.
constexpr int alongBottomEdge = gui::anchor::left | gui::anchor::right | gui::anchor::bottom;
constexpr gui::Color captionColor = NoctaStyles::textColor.faded(160);

} // namespace

BottomBar::BottomBar(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles,
                     gui::Light::Style& lightStyle)
    : Panel(owner, plugin), buttonStyle(styles.barButton) {
    const int width = truncateToInt(editor.rootControl().width());
    // In a window 400 high the strip starts at y 375.
    const int y = truncateToInt(editor.rootControl().height()) - backgroundHeight;

    gui::Image& background = addImage(0, y, "BottomBarBackground.png");
    background.stretchMode = gui::Image::StretchMode::centered;
    background.edgeSize = 50.0f;
    background.minimumOrigin = gui::Point{-105.0f, 0.0f};
    background.setSize(static_cast<float>(width), background.height());
    background.anchors = alongBottomEdge;

    bar = &placer.addControlBar(width);
    // Named so that it lives until the constructor returns, past the last child and the bar's own
    // y and anchors.
    const auto layoutHold = placer.enterGroup(*bar);
    placer.addSpacer(5);
    midiActivityLight_ = &placer.add<gui::Light>(0, 0, lightStyle);
    addMidiButtons();
    // The three flexible spaces divide the row into four groups: MIDI, oversampling, channel mode,
    // and bypass with the level buttons.
    placer.addFlexibleSpace();
    addOversamplingSelector();
    placer.addFlexibleSpace();
    addChannelModeSelector();
    placer.addFlexibleSpace();
    addBypassSwitch();
    inputButton_ = &addLevelButton();
    outputButton_ = &addLevelButton();
    placer.addSpacer(1);

    // The bar was made with a width alone; this puts it on the background's row.
    bar->setY(static_cast<float>(y));
    bar->anchors = alongBottomEdge;
}

// Read from the bar itself and not from the constructor's `y`, because the bar moves with the
// window's bottom edge.
float BottomBar::top() const {
    return bar->position().y;
}

// Both buttons get top bar ids though they stand in the bottom row, so the frame can look them up
// as it does Help.
void BottomBar::addMidiButtons() {
    gui::Button& learn = placer.addButton(0, 0, 72, buttonStyle);
    learn.labelPart().text = "MIDI Learn";
    learn.helpText = hint::midiLearn;
    learn.toggles = true;
    learn.overlayStyle = gui::Button::OverlayStyle::likeBackground;
    editor.registerTopBarControl(TopBarControl::midiLearn, learn);

    gui::Button& menu = placer.addButton(0, 0, 20, buttonStyle);
    menu.setIconImages("IconMenu.png");
    menu.iconAlignment = gui::Alignment::center;
    menu.iconOpacity = 128;
    menu.helpText = hint::midiMenu;
    editor.registerTopBarControl(TopBarControl::midiMenu, menu);
}

void BottomBar::addOversamplingSelector() {
    gui::SelectButton& selector = addSelector(model.oversampling, 36.0f);
    selector.labelMargin = 8.0f;
    addCaptionBefore(selector, 74, "Oversampling:");
}

void BottomBar::addChannelModeSelector() {
    gui::SelectButton& selector = addSelector(model.channelMode, 64.0f);
    gui::Label& caption = addCaptionBefore(selector, 78, "Channel Mode:");
    // Selector and caption each get a delegate for the same channel count; with one alone, the two
    // would no longer change together.
    editor.addNumChannelsDelegate(std::make_unique<NumChannelsControlDelegate>(stereo, selector));
    editor.addNumChannelsDelegate(std::make_unique<NumChannelsControlDelegate>(stereo, caption));
}

void BottomBar::addBypassSwitch() {
    gui::ToggleButton& bypass = placer.addToggleButton(0, 0, 34, buttonStyle);
    bypass.setIconImages("LightOff.png", "LightRed.png");
    bypass.setLabelImage("IconBypass.png");
    bypass.iconMargin = 3.0f;
    bypass.labelOffsetX = 5.0f;
    bypass.labelOpacity = 170;
    bypass.anchors = gui::anchor::right;
    editor.bindControl(model.bypass, &bypass);
}

// Bound to no parameter, hence `registerValueControl`. The constructor calls this for input first,
// which puts that button before output.
gui::PopupButton& BottomBar::addLevelButton() {
    auto& button = placer.addAnimated<gui::PopupButton>(0, 0, buttonStyle);
    button.setSize(80.0f, button.height());
    button.overlayStyle = gui::Button::OverlayStyle::likeBackground;
    button.popupBehavior = gui::PopupButton::PopupBehavior::hover;
    button.helpText = hint::levelButtons;
    button.anchors = gui::anchor::right;
    editor.registerValueControl(button);
    return button;
}

gui::SelectButton& BottomBar::addSelector(AbstractPluginParameter& parameter, float width) {
    gui::SelectButton& selector = placer.addSelectButton(0, 0, buttonStyle);
    selector.setSize(width, selector.height());
    selector.labelAlignment = gui::Alignment::left;
    // The choices go in before the binding, so the selector has its entries when it meets the
    // parameter's value.
    ControlPlacer::addParameterChoices(selector, parameter);
    editor.bindControl(parameter, &selector);
    return selector;
}

gui::Label& BottomBar::addCaptionBefore(gui::Control& control, int width, const std::string& text) {
    // The negated width asks for a label in front of the control, which must therefore exist
    // already.
    gui::Label& caption = placer.addLabelFor(-width, control);
    caption.line().text = text;
    caption.setTextColor(captionColor);
    return caption;
}
