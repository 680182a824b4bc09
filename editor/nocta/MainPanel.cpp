/*
 * Builds the controls around the display in two groups plus some loose switches, and binds them to
 * the model's parameters. The Upward style has its own threshold and ratio, so both sets are
 * created up front on the same spots and a style change merely switches which one shows. The
 * constructor fills in the pointers that `parametersChanged` later follows without checking, so it
 * has to finish before any change is reported.
 */
#include "editor/nocta/MainPanel.h"

#include "dsp/metering/CombinedLevelSource.h"
#include "editor/displays/CircularLevelMeterDisplay.h"
#include "editor/nocta/NoctaStyles.h"
#include "editor/nocta/ThresholdIndicator.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"

namespace {

// Shared by both threshold knobs and the ring meter, so that moving one moves them all and the
// ring stays around the knob.
constexpr int thresholdX = 38;
constexpr int thresholdY = 58;

/// The low ends of the two threshold knobs, which the ring around them shares.
constexpr float ringMinimumDb = -60.0f;
constexpr float upwardRingMinimumDb = -30.0f;

constexpr int unusedKnobOpacity = 128;

} // namespace

MainPanel::MainPanel(GenericPluginInterface& owner, NoctaPlugin& plugin, const NoctaStyles& styles,
                     const KneeDisplay& kneeDisplay)
    : Panel(owner, plugin) {
    // Positions inside a group still count from the window, not from the panel: the style selector
    // is placed at 455, 47, exactly the corner of its own panel. The return to the root keeps the
    // switches out of both groups.
    placer.enterGroup(placer.addPanel(13, 58, 210, 281));
    buildDynamicsKnobs(styles, kneeDisplay);
    placer.enterGroup(placer.addPanel(455, 47, 165, 215));
    buildTimingControls(styles);
    placer.returnToRoot();
    buildSwitches(styles);
}

void MainPanel::buildDynamicsKnobs(const NoctaStyles& styles, const KneeDisplay& kneeDisplay) {
    const auto addStyleControls = [&](const char* scales, auto& threshold, auto& ratio) {
        // A braced list is evaluated from left to right, so the scales are created before the
        // knobs and lie beneath them. The same calls as ordinary function arguments would have no
        // fixed order.
        return StyleControls{&addImage(19, 152, scales),
                             &addBoundKnob(thresholdX, thresholdY, styles.largeKnob, threshold),
                             &addBoundKnob(13, 195, styles.normalKnob, ratio)};
    };
    usualControls = addStyleControls("ThresholdRatioRangeLabels.png", model.threshold, model.ratio);
    upwardControls = addStyleControls("ThresholdRatioRangeLabelsUpward.png", model.upwardThreshold, model.upwardRatio);

    circularMeter = &placer.add<CircularLevelMeterDisplay>(thresholdX, thresholdY, editor.animator());
    circularMeter->ringImage().loadResource("LevelMeterCircular.png");
    circularMeter->levelSource = &model.getCombinedLevelSource(static_cast<int>(NoctaPlugin::LevelSourceId::detection));
    // The meter is created after the threshold knobs and covers them, so the opacity a pixel needs
    // to catch the pointer is raised to the maximum.
    circularMeter->hitThreshold = gui::fullOpacity;

    addBoundKnob(96, 195, styles.normalKnob, model.range);
    placer.add<ThresholdIndicator>(136, 34, kneeDisplay);
}

void MainPanel::buildTimingControls(const NoctaStyles& styles) {
    gui::SelectButton& styleSelector = placer.addSelectButton(455, 47, styles.genericButton);
    ControlPlacer::addParameterChoices(styleSelector, model.style);
    // Only the width is fixed. From x = 455 the selector ends at 529, short of the hold knob at
    // 551.
    styleSelector.setSize(74.0f, styleSelector.height());
    editor.bindControl(model.style, &styleSelector);

    addBoundKnob(461, 89, styles.normalKnob, model.attack);
    addBoundKnob(461, 195, styles.normalKnob, model.release);
    addBoundKnob(551, 48, styles.smallKnob, model.hold);
    addBoundKnob(551, 129, styles.smallKnob, model.knee);
    lookaheadKnob = &addBoundKnob(551, 210, styles.smallKnob, model.lookahead);

    gui::ToggleButton& lookaheadSwitch = placer.addToggleButton(597, 203, styles.enabledButton);
    lookaheadSwitch.setIconImages("IconEnabledOff.png", "IconEnabledOn.png");
    editor.bindControl(model.lookaheadEnabled, &lookaheadSwitch);
}

void MainPanel::buildSwitches(const NoctaStyles& styles) {
    gui::ToggleButton& displaySwitch = placer.addToggleButton(402, 249, 24, styles.barButton);
    displaySwitch.setIconImages("IconDisplayOff.png", "IconDisplayOn.png");
    displaySwitch.iconAlignment = gui::Alignment::center;
    editor.bindControl(model.showDisplay, &displaySwitch);

    // Taken by reference, because the button has to use the style object that the user interface
    // created, not a local copy.
    auto& expertStyle =
        NoctaStyles::makeButtonStyle(editor.ui(), "Expert", "ButtonExpertOff.png", "ButtonExpertOn.png");
    editor.bindControl(model.expertMode, &placer.addToggleButton(260, 277, expertStyle));
}

void MainPanel::parametersChanged(int index) {
    if (concerns(index, model.style))
        showControlsOfStyle();
    // Dimming affects only the look: the knob stays visible and bound while lookahead is off.
    if (concerns(index, model.lookaheadEnabled))
        lookaheadKnob->opacity = model.lookaheadEnabled.getRawValue() != 0 ? gui::fullOpacity : unusedKnobOpacity;
}

void MainPanel::showControlsOfStyle() {
    const bool upward = model.isUpward();
    usualControls.setVisible(!upward);
    upwardControls.setVisible(upward);
    // The ring's low end has to match the threshold knob it surrounds, so it goes to -30 dB for
    // Upward and back to -60 dB otherwise.
    circularMeter->minLevel = upward ? upwardRingMinimumDb : ringMinimumDb;

    // Binding again has an open MIDI learn overlay mark the knobs that show now.
    editor.bindControl(model.ratio, usualControls.ratio);
}

// Can be const because it changes the controls pointed to, not the pointers. All three must be set
// before the call.
void MainPanel::StyleControls::setVisible(bool visible) const {
    scales->visible = visible;
    threshold->visible = visible;
    ratio->visible = visible;
}
