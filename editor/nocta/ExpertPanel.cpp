/*
 * Builds the lower panel with its knobs, side-chain switch, filter controller and audition switch,
 * and keeps backgrounds and frequency captions in step with the model. Knobs for mono and for
 * stereo are both created at the start, and delegates registered with the editor tell them apart
 * by channel count. A `Readout` joins a filter parameter to its caption. Model changes reach the
 * caption through `parametersChanged`, and typed text travels back through `frequencyTextEntered`,
 * which limits it by the other filter's value.
 */
#include "editor/nocta/ExpertPanel.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "editor/displays/FilterButton.h"
#include "editor/frame/NumChannelsDelegate.h"
#include "editor/nocta/Hints.h"
#include "editor/nocta/NoctaStyles.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/ToggleButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int panelY = 295;
constexpr int panelHeight = 131;

constexpr int knobY = 323;
constexpr int leftSideChainX = 18;
constexpr int rightSideChainX = 115;
// The one mono knob stands between the two stereo places.
constexpr int monoSideChainX = 70;
constexpr int wetX = 442;
constexpr int dryX = 539;

constexpr int filterX = 207;
constexpr int filterY = 353;
constexpr int lowPassReadoutX = 362;

constexpr float lightMargin = 3.0f;
constexpr gui::Color readoutColor{243, 175, 68, gui::fullOpacity};

// Compares normalised values with a small tolerance, so rounding does not turn "Off" into a
// frequency. Otherwise 440 gives "440 Hz", 999.97 gives "1 kHz" and 12500 gives "12.5 kHz".
std::string frequencyText(const NoctaParameters::FilterFreqParameter& parameter) {
    if (std::abs(parameter.getValue() - parameter.getOpenValue()) <= std::numeric_limits<float>::epsilon())
        return "Off";
    const float hz = parameter.getPlainValue();
    // A typed 1000 Hz comes back from the normalised value a hair below; from here on, four digits would read
    // "1000 Hz".
    constexpr float firstKilohertz = 999.95f;
    return hz < firstKilohertz ? formatNumber(hz, "%.4g") + " Hz" : formatNumber(hz * 0.001f, "%.4g") + " kHz";
}

// Counterpart of `frequencyText`: "Off" in any case, or an emptied box, opens the filter. The
// result is a normalised value like that of `getValue`, or nothing when the parameter cannot read
// the text.
std::optional<float> parseFrequency(const NoctaParameters::FilterFreqParameter& parameter, std::string_view text) {
    if (text.empty() || compareNoCase(text, "off") == 0)
        return parameter.getOpenValue();
    return parameter.textToValue(text);
}

} // namespace

ExpertPanel::ExpertPanel(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles)
    : Panel(owner, plugin) {
    placer.enterGroup(placer.addPanel(0, panelY, model.getEditorWidth(), panelHeight));
    // The three backgrounds share one place and come before the controls, which would otherwise be
    // covered. `updateExpertBackground` picks the one to show.
    stereoBackground = &addImage(0, panelY, "ExpertBackgroundStereo.png");
    midSideBackground = &addImage(0, panelY, "ExpertBackgroundMidSide.png");
    monoBackground = &addImage(0, panelY, "ExpertBackgroundMono.png");
    buildStereoKnobs(styles);
    buildMonoKnobs(styles);
    buildSideChainSwitch();
    buildFilterController();
    buildAuditionSwitch(styles);
}

// Building

gui::Knob& ExpertPanel::addKnobFor(int numChannels, int x, int y, gui::Knob::Style& style,
                                   AbstractPluginParameter& parameter, Binding binding) {
    gui::Knob& knob = placer.addKnob(x, y, style);
    // `fixed` suits a parameter with a single knob in this panel: it is bound at once, and the
    // delegate gets just the knob. The left side-chain, wet and dry levels have a stereo and a
    // mono knob, so with `whileShown` the delegate gets the parameter too and handles the binding.
    // Binding both knobs here would leave two controls on one parameter.
    if (binding == Binding::fixed) {
        editor.bindControl(parameter, &knob);
        editor.addNumChannelsDelegate(std::make_unique<NumChannelsControlDelegate>(numChannels, knob));
    } else {
        editor.addNumChannelsDelegate(
            std::make_unique<NumChannelsParameterControlDelegate>(numChannels, knob, parameter));
    }
    return knob;
}

void ExpertPanel::buildStereoKnobs(const NoctaStyles& styles) {
    struct KnobPair {
        gui::Knob& ring;
        gui::Knob& level;
    };
    const auto addPair = [&](int x, AbstractPluginParameter& ring, AbstractPluginParameter& level, Binding binding) {
        constexpr int offset = NoctaStyles::innerKnobOffset;
        // The ring is added before the level knob, which sits inside it and has to lie on top. The
        // offset applies to x and y alike, so the two stay concentric.
        return KnobPair{addKnobFor(stereo, x, knobY, styles.outerKnob, ring, Binding::fixed),
                        addKnobFor(stereo, x + offset, knobY + offset, styles.innerKnob, level, binding)};
    };
    const auto left = addPair(leftSideChainX, model.leftSideChainMix, model.leftSideChainLevel, Binding::whileShown);
    const auto right = addPair(rightSideChainX, model.rightSideChainMix, model.rightSideChainLevel, Binding::fixed);
    const auto wet = addPair(wetX, model.wetPan, model.wetLevel, Binding::whileShown);
    const auto dry = addPair(dryX, model.dryPan, model.dryLevel, Binding::whileShown);

    // Just the two side-chain levels are linked directly; the mixes, the pans and the wet and dry
    // levels are paired through `linkOpposite`.
    gui::ValueControl::linkControls(left.level, right.level);
    linkOpposite(left.ring, right.ring);
    linkOpposite(wet.level, dry.level);
    linkOpposite(wet.ring, dry.ring);
}

// Mono has no rings, and its side chain uses the left level. These knobs are separate controls
// from the stereo ones, so wet and dry need a link of their own.
void ExpertPanel::buildMonoKnobs(const NoctaStyles& styles) {
    const auto addLevel = [&](int x, AbstractPluginParameter& level) -> gui::Knob& {
        return addKnobFor(mono, x, knobY, styles.normalKnob, level, Binding::whileShown);
    };
    addLevel(monoSideChainX, model.leftSideChainLevel);
    gui::Knob& wet = addLevel(wetX, model.wetLevel);
    gui::Knob& dry = addLevel(dryX, model.dryLevel);
    linkOpposite(wet, dry);
}

void ExpertPanel::buildSideChainSwitch() {
    const auto halfStyle = [this](const char* kind) -> gui::Button::Style& {
        auto& style = NoctaStyles::makeButtonStyle(editor.ui(), kind, "LightOff.png", "LightOn.png");
        style.iconMargin = lightMargin;
        return style;
    };

    gui::ToggleButton& internal = placer.addToggleButton(299, 319, halfStyle("Left"));
    internal.labelOffsetX = 7.0f;
    internal.labelPart().text = "In";

    auto& external = placer.addAnimated<gui::Button>(344, 319, halfStyle("Right"));
    external.iconAlignment = gui::Alignment::right;
    external.labelOffsetX = -5.0f;
    external.labelPart().text = "Ext";

    // From here on the second half shares the value, the help text and the visibility of the first.
    internal.addButton(external);
    // Without a side chain there is no input to choose: nothing is bound, and hiding the first
    // half hides the second with it.
    if (model.isSideChainOn())
        editor.bindControl(model.sideChainInputSignal, &internal);
    else
        internal.visible = false;
    // Binding gave the switch the parameter's text, which tells less than its own.
    internal.helpText = hint::sideChainInput;
}

void ExpertPanel::buildFilterController() {
    // The track image comes first because the controller, laid over it, takes its size.
    const gui::Image& track = addImage(filterX, filterY, "FilterControllerBackground.png");
    auto& controller = editor.ui().adopt(std::make_unique<SimpleFilterController>(editor));
    placer.place(controller, filterX, filterY);
    controller.setSize(track.width(), track.height());
    controller.setImages({.track = "FilterControllerBackgroundActive.png",
                          .leftNormal = "IndicatorHP.png",
                          .leftActive = "IndicatorHPActive.png",
                          .rightNormal = "IndicatorLP.png",
                          .rightActive = "IndicatorLPActive.png"});
    // High-pass goes first and so belongs to the left handle, matching the images above and the
    // readouts below.
    controller.bindParameters(highPass.parameter, lowPass.parameter);
    controller.helpText = hint::filterController;

    const auto addReadout = [this](Readout& readout, gui::Control& handle, int x, gui::Alignment alignment) {
        readout.label = &placer.addCaption(x);
        readout.label->alignment = alignment;
        readout.label->setTextColor(readoutColor);
        // Both captions report to one handler, which tells them apart by sender. A double click
        // goes straight to the `Readout` instead, so that object must keep its address as long as
        // the handle can send events.
        readout.label->textEnteredEvent.setPrimaryHandler(this, &ExpertPanel::frequencyTextEntered);
        handle.doubleClickEnabled = true;
        handle.doubleClickedEvent.setPrimaryHandler(&readout, &Readout::filterHandleDoubleClicked);
    };
    addReadout(highPass, controller.leftHandle(), filterX, gui::Alignment::left);
    addReadout(lowPass, controller.rightHandle(), lowPassReadoutX, gui::Alignment::right);
}

void ExpertPanel::buildAuditionSwitch(const NoctaStyles& styles) {
    gui::ToggleButton& audition = placer.addToggleButton(272, 388, 75, styles.genericButton);
    audition.setIconImages("LightOff.png", "LightRed.png");
    audition.labelPart().text = "Audition";
    audition.iconMargin = lightMargin;
    audition.labelOffsetX = 3.0f;
    // Bound whether or not the side chain is on, unlike the In/Ext switch.
    editor.bindControl(model.auditionSideChain, &audition);
}

// Following the model

void ExpertPanel::parametersChanged(int index) {
    if (concerns(index, model.channelMode))
        updateExpertBackground();
    // Covers changes from any source, including a value typed into the caption itself, whose text
    // is then rewritten in standard form.
    for (const Readout* readout : {&lowPass, &highPass})
        if (concerns(index, readout->parameter))
            readout->updateFrequencyLabel();
}

void ExpertPanel::updateExpertBackground() {
    // Mono takes precedence over the channel mode: with one channel and `midSide` selected, the
    // mono image shows. The three conditions exclude one another, so exactly one image is visible.
    const bool isMono = model.getNumChannels() == mono;
    const bool isMidSide = !isMono && model.channelMode.getRawValue() == NoctaParameters::ChannelMode::midSide;
    stereoBackground->visible = !isMono && !isMidSide;
    midSideBackground->visible = isMidSide;
    monoBackground->visible = isMono;
}

// The frequency readouts

void ExpertPanel::Readout::updateFrequencyLabel() const {
    label->line().text = frequencyText(parameter);
}

void ExpertPanel::Readout::filterHandleDoubleClicked() {
    label->beginEditing(0);
}

// Runs while the text box is still open, since it dereferences the label's editor. Any sender
// other than the high-pass caption is taken for the low-pass one.
void ExpertPanel::frequencyTextEntered(void* sender) {
    const bool isHighPass = static_cast<gui::MultiLabel*>(sender) == highPass.label;
    const Readout& readout = isHighPass ? highPass : lowPass;
    gui::TextEditor& box = *readout.label->textEditor();
    const std::optional<float> typed = parseFrequency(readout.parameter, box.text().text.get());
    // NaN needs its own test: `std::min` and `std::max` return it when it is their first argument,
    // so it would pass the limits below. A refused text leaves the parameter untouched.
    if (!typed || std::isnan(*typed)) {
        box.accepted = false;
        return;
    }

    // The host hears of the change, and may close the editor for it. A value that is the present one, or that the other
    // readout holds back to it, is no step to undo, and must not wipe those to redo.
    AbstractPluginParameter& parameter = readout.parameter;
    const float before = parameter.getValue();
    const gui::SafePointer frame(&editor);
    // Keeps the high-pass value from exceeding the low-pass one. With low-pass at 0.6, a typed
    // high-pass of 0.8 becomes 0.6, while 0.4 is taken as it is; for low-pass the limit works the
    // other way.
    parameter.setValue(isHighPass ? std::min(*typed, lowPass.parameter.getValue())
                                  : std::max(*typed, highPass.parameter.getValue()),
                       ChangeFlags::none);
    // `frame` is tested first, because it turns null when the editor is destroyed, and nothing
    // further may be read then. If high-pass was already at 0.6 in the example above, the value is
    // unchanged and no undo point is recorded.
    if (frame && parameter.getValue() != before)
        frame->recordUndoPoint();
}
