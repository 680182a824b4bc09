/*
 * Builds the scrolling level history with the knee curve over it, and the output meter with its
 * peak label, then keeps them in step with the model. The constructor sets the display pointers
 * that both notifications use, so it has to finish before either arrives. A parameter change
 * redraws the curve, fades the displays or does neither; a change in the number of channels hands
 * the meter new level sources. History, curve and meter share one decibel scale.
 */
#include "editor/nocta/DisplayPanel.h"

#include "editor/displays/KneeDisplay.h"
#include "editor/displays/LevelMeterDisplay.h"
#include "editor/displays/LevelPeakLabel.h"
#include "editor/displays/LevelTimeCurve.h"
#include "editor/nocta/Hints.h"
#include "framework/model/DisplayProxies.h"
#include "gui/animation/FadeAnimation.h"

namespace {

using AudioSourceId = NoctaParameters::AudioSourceId;
using LevelSourceId = NoctaParameters::LevelSourceId;

constexpr int displayX = 101;
constexpr int displayY = 34;
constexpr int displayWidth = 304;
constexpr int displayHeight = 261;
// At this scale 10 dB take 30 pixels, and the display's height of 261 covers 87 dB.
constexpr float pixelsPerDb = 3.0f;

/// In the knee display's coordinates: they keep its lines off the knobs to the left and the scale below.
constexpr float markerLeft = 105.0f;
constexpr float kneeBottom = 216.0f;

struct HistoryCurve {
    AudioSourceId source;
    gui::Color color;
};

/// The light output lies over the dark input, so what the gate removed shows dark.
constexpr HistoryCurve historyCurves[] = {
    {AudioSourceId::input, {0, 3, 21, 128}},
    {AudioSourceId::output, {146, 162, 208, 128}},
};

constexpr int bypassedOpacity = 50;
constexpr int fadeInMs = 1000;
constexpr int fadeOutMs = 300;

constexpr gui::Color white{255, 255, 255, gui::fullOpacity};

} // namespace

// Converts the level to a snapped position and back, so the result can differ slightly from the
// argument: one pixel is a third of a decibel. The display is fetched at each call because this
// source is constructed before the display exists.
float DisplayPanel::KneeDisplayTransformSource::snapLevel(float levelDb) const {
    const KneeDisplay& display = panel.kneeDisplay();
    return display.positionToLevel(display.snappedPosition(levelDb));
}

DisplayPanel::DisplayPanel(GenericPluginInterface& owner, NoctaPlugin& plugin) : Panel(owner, plugin) {
    buildLevelDisplay();
    buildLevelMeters();
}

void DisplayPanel::buildLevelDisplay() {
    // Coordinates stay the window's inside the group, so the panel and its children are given the
    // same origin. The order of the calls stacks them: history, curve, then the overlay image on
    // top.
    placer.enterGroup(placer.addPanel(displayX, displayY, displayWidth, displayHeight));
    buildHistory();
    buildKneeDisplay();
    addImage(displayX, displayY, "LevelDisplayOverlay.png");

    // Otherwise the meter and its label, which stand to the right, would be added to this panel.
    placer.returnToRoot();
}

void DisplayPanel::buildHistory() {
    auto& history = editor.ui().adopt(std::make_unique<LevelTimeDisplay>(editor));
    placer.place(history, displayX, displayY);
    history.backgroundImage().loadResource("LevelDisplayBackground.png");
    history.zeroPosition = 30.0f;
    history.pixelsPerUnit = pixelsPerDb;
    for (const auto& [source, color] : historyCurves) {
        AudioSource& audio = model.getDisplayProxies().getAudio(static_cast<int>(source));
        // `addCurve` returns the index by which `curve` finds the new curve again.
        history.curve(history.addCurve(&audio, color, {}, color)).smoothing = 0.3f;
    }
    levelTimeDisplay = &history;
}

void DisplayPanel::buildKneeDisplay() {
    auto& knee = placer.add<KneeDisplay>(displayX, displayY, editor.animator());
    knee.hitThreshold = 50;
    // The display keeps the address of a member of this panel, so the panel must stay where it is
    // while the display is in use.
    knee.transformSource = &kneeTransformSource;
    knee.zeroPosition = 29.0f;
    knee.inputZeroPosition = 292.0f;
    knee.pixelsPerUnit = pixelsPerDb;
    knee.highCurveColor = white;
    // At opacity 0 the low curve and the two fills do not show, which leaves the high curve.
    knee.lowCurveColor = white.faded(0);
    knee.highFillColor = white.faded(0);
    knee.lowFillColor = white.faded(0);
    knee.markerColor = white.faded(64);
    knee.markerDash = 5.0f;
    knee.kneeImage().loadResource("KneeDisplay.png");
    // The left limit lies 292 - 105 = 187 pixels from the input's zero, and the lower one 216 - 29
    // = 187 from the output's, so both fall at about -62 dB.
    knee.markerArea = gui::Rect{markerLeft, 0.0f, knee.width(), kneeBottom};
    knee.curveArea = gui::Rect{0.0f, 0.0f, knee.width(), kneeBottom};
    kneeDisplay_ = &knee;
}

void DisplayPanel::buildLevelMeters() {
    auto& peakLabel = placer.add<LevelPeakLabel>(420, 34, editor.animator());
    // A fixed box keeps the centred number in place while its length changes.
    peakLabel.autoSize = false;
    peakLabel.setSize(27.0f, 18.0f);
    peakLabel.line().size = 7.0f;
    peakLabel.alignment = gui::Alignment::center;
    peakLabel.verticalLayout = gui::Layout::center;
    peakLabel.normalColor = gui::Color{81, 88, 112, gui::fullOpacity};
    peakLabel.clipColor = gui::Color{198, 60, 70, gui::fullOpacity};
    // The combined level does not depend on a channel index, so it is set once here, unlike the
    // meter's sources.
    peakLabel.levelSource = &model.getCombinedLevelSource(static_cast<int>(LevelSourceId::output));

    auto& meter = placer.add<LevelMeterDisplay>(426, 50, editor.animator());
    meter.zeroPosition = 12.0f;
    meter.segmentSize = 4.0f;
    meter.meterImage().loadResource("LevelMeter.png");
    meter.pixelsPerUnit = pixelsPerDb;
    meter.secondaryOpacity = 60;
    meter.helpText = hint::levelMeter;
    levelMeter = &meter;
}

// Goes through all channels of the meter, not just the model's. After a change from stereo to
// mono, channel 1 gets null for both sources, which replaces the earlier ones, and the model is
// not asked for a channel it lacks.
void DisplayPanel::numChannelsChanged() {
    const auto sourceOf = [this](int channel, LevelSourceId id) -> LevelSource* {
        if (channel >= model.getNumChannels())
            return nullptr;
        return &model.getDisplayProxies().getChannelLevel(channel, static_cast<int>(id));
    };
    for (int channel = 0; channel < LevelMeterDisplay::maxChannels; ++channel)
        levelMeter->setSources(channel, sourceOf(channel, LevelSourceId::output),
                               sourceOf(channel, LevelSourceId::input));
}

void DisplayPanel::parametersChanged(int index) {
    if (concerns(index, model.threshold, model.ratio, model.upwardThreshold, model.upwardRatio, model.range, model.knee,
                 model.style))
        kneeDisplay_->invalidateCurve();
    if (concerns(index, model.showDisplay, model.bypass))
        fadeDisplays();
}

// Bypass dims both displays to 50. With `showDisplay` off the history goes to 0 whatever the
// bypass state, while the curve stays.
void DisplayPanel::fadeDisplays() {
    const int kneeOpacity = model.bypass.getRawValue() ? bypassedOpacity : gui::fullOpacity;
    const int historyOpacity = model.showDisplay.getRawValue() ? kneeOpacity : 0;
    // Must be tested before the fade changes the opacity. A history caught halfway through fading
    // out is still above 0 and carries on without a restart.
    if (levelTimeDisplay->opacity == 0 && historyOpacity != 0)
        levelTimeDisplay->restart();
    fadeOpacity(*levelTimeDisplay, historyOpacity);
    fadeOpacity(*kneeDisplay_, kneeOpacity);
}

// Brightening takes 1000 ms and dimming 300; a target equal to the present opacity counts as
// dimming.
void DisplayPanel::fadeOpacity(gui::Control& control, int target) {
    gui::fadeControl(editor.animator(), control, target, target > control.opacity ? fadeInMs : fadeOutMs);
}
