/*
 * Plays user, host and audio source against an open editor, then checks what it shows: the
 * parameter found at a point, label texts, opacities, single pixels and the calls that the host
 * recorded. The tests start from the editor that the rig has opened at scale 1 on a two-channel
 * model. Time is moved on by hand with advance, in milliseconds, so the fades and timers come out
 * the same in each run.
 */
#include "editor/displays/CircularLevelMeterDisplay.h"
#include "editor/displays/KneeDisplay.h"
#include "editor/displays/LevelTimeDisplay.h"
#include "editor/frame/midi/MidiLearnSession.h"
#include "gui/widgets/ImageLabel.h"
#include "tests/editor/nocta/NoctaRig.h"

namespace {

using NoctaEditor = NoctaRig;
using Places = std::vector<std::pair<gui::Point, std::string>>;

constexpr gui::Point expertSwitch{310, 287};
constexpr gui::Point inputButton{500, 308};

TEST_F(NoctaEditor, ControlsStandWhereTheBackgroundsCaptionThem) {
    const auto expectAt = [&](const Places& places) {
        for (const auto& [point, name] : places)
            EXPECT_EQ(parameterAt(point), name) << point.x << ", " << point.y;
    };
    // Without expert mode the window is 321 high, so the points from y 330 down would lie outside
    // it.
    turnOn(plugin.expertMode);
    expectAt({{{85, 105}, "Threshold"},
              {{44, 226}, "Ratio"},
              {{127, 226}, "Range"},
              {{490, 58}, "Style"},
              {{492, 120}, "Attack"},
              {{492, 226}, "Release"},
              {{575, 72}, "Hold"},
              {{575, 153}, "Knee"},
              {{575, 234}, "Lookahead"},
              {{606, 212}, "Lookahead Enabled"},
              {{414, 260}, "Interface: Show Display"},
              {{49, 354}, "Left Side Chain Level"},
              {{49, 331}, "Left Side Chain Mix"},
              {{146, 354}, "Right Side Chain Level"},
              {{146, 331}, "Right Side Chain Mix"},
              {{473, 354}, "Wet Level"},
              {{473, 331}, "Wet Pan"},
              {{570, 354}, "Dry Level"},
              {{570, 331}, "Dry Pan"},
              {{320, 330}, "Side Chain Input Signal"},
              {{310, 399}, "Audition Side Chain"},
              {{440, 437}, "Bypass"},
              {{459, 437}, "Input Level"},
              {{539, 437}, "Output Level"},
              {{619, 437}, ""}});

    set(plugin.style, "Upward");
    // With one channel the left level moves from x 49 to 101 and nothing stays at the right one's
    // old place, which the empty name stands for.
    setChannelCount(1);
    expectAt({{{85, 105}, "Threshold (Upward)"},
              {{44, 226}, "Ratio (Upward)"},
              {{101, 354}, "Left Side Chain Level"},
              {{473, 335}, "Wet Level"},
              {{146, 354}, ""}});
    EXPECT_EQ(find<CircularLevelMeterDisplay>().minLevel.get(), -30.0f);
    EXPECT_FALSE(shows("Channel Mode:"));
}

TEST_F(NoctaEditor, TheExpertSwitchResizesTheWindowAtEveryScale) {
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        open(scale);
        EXPECT_EQ(host.take(), Texts{});
        // The first click turns expert mode on, the second turns it off again. The plugin outlives
        // each open, so without the second click the next scale would start in expert mode and get
        // the heights in the wrong order.
        for (const int height : {450, 321}) {
            window->click(expertSwitch);
            window->drainEvents();
            EXPECT_EQ(host.take().back(), "resize 620 " + std::to_string(height));
            const gui::Control& panel = *editor->boundControl(plugin.inputLevel)->parent.get();
            // Half a unit of play, as 321 at scale 1.5 is 481.5 pixels and cannot be met exactly.
            EXPECT_NEAR(panel.frame.get().bottom, height - 14, 0.5);
        }
    }
}

TEST_F(NoctaEditor, TheHostMayCloseItInsideTheResize) {
    // Destroys the editor from within a host call, while the code that made the call is still on
    // the stack and must not touch it afterwards.
    host.afterCall = [&] { editor.reset(); };
    plugin.beginParameterChange();
    plugin.expertMode.setValue(1.0f, ChangeFlags::fromHost);
    plugin.endParameterChange();
    window->drainEvents();
    EXPECT_FALSE(editor);
}

TEST_F(NoctaEditor, TheHostMayCloseItWhenANewChannelCountEndsADrag) {
    window->press(inputButton);
    window->move(inputButton - gui::Point{0, 10.0f}, gui::modifier::leftButton);
    // Set after the press and the move, so the calls they cause leave the editor open. The new
    // channel count then ends the drag, and the host closes the editor in that very call.
    host.afterCall = [&] { editor.reset(); };
    setChannelCount(1);
    EXPECT_FALSE(editor);
    EXPECT_EQ(host.take().back(), "end Input Level");
}

TEST_F(NoctaEditor, ALevelButtonShowsAndDragsItsLevel) {
    for (const auto& [typed, shown] : {std::pair{"3.4", "In: +3 dB"}, {"-200", "In: -INF dB"}, {"0", "In: 0 dB"}}) {
        set(plugin.inputLevel, typed);
        EXPECT_TRUE(shows(shown)) << shown;
    }
    for (const int channels : {2, 1}) {
        setChannelCount(channels);
        // Read again for each count, as the first drag has already raised the level.
        const float before = plugin.inputLevel.getValue();
        window->press(inputButton);
        for (const float rise : {10.0f, 30.0f})
            window->move(inputButton - gui::Point{0, rise}, gui::modifier::leftButton);
        window->release(inputButton - gui::Point{0, 30.0f});
        EXPECT_GT(plugin.inputLevel.getValue(), before) << channels << " channels";
    }
}

TEST_F(NoctaEditor, ADoubleClickOnALevelButtonKeepsItsPanelOpenForTyping) {
    const gui::Control& panel = *editor->boundControl(plugin.inputLevel)->parent.get();
    window->move(inputButton);
    window->advance(300);
    window->doubleClick(inputButton);
    window->advance(300);
    EXPECT_TRUE(window->editBox);
    window->move({5.0f, 200.0f});
    window->advance(1000);
    EXPECT_EQ(panel.opacity.get(), gui::fullOpacity);
}

TEST_F(NoctaEditor, MidiLearnDrawsAPopupsKnobsOverItsPanel) {
    editor->midiLearnMode = true;
    const gui::Overlay& overlay = *editor->midiLearn().overlay();
    // A place further back in the order is drawn later and so lies on top. value() throws for a
    // control that the overlay does not hold.
    const auto depthOf = [&](const gui::Control& control) {
        return std::ranges::find(overlay.order, overlay.indexOf(control).value()) - overlay.order.begin();
    };
    const gui::Control& knob = *editor->boundControl(plugin.outputPan);
    EXPECT_GT(depthOf(knob), depthOf(*knob.parent.get()));
}

TEST_F(NoctaEditor, TheSideChainSwitchNeedsASideChain) {
    turnOn(plugin.expertMode);
    window->click({366, 330});
    EXPECT_EQ(plugin.sideChainInputSignal.getRawValue(), GenericPluginBase::InputSignal::sideChain);

    const gui::ImageLabel& hint = *editor->getHelpHintWindow();
    for (const gui::Point half : {gui::Point{320, 330}, {366, 330}}) {
        // Leaves the switch first, so that the right half has to bring up the hint itself and
        // cannot pass on the one left by the left half.
        window->move({5.0f, 200.0f});
        window->move(half);
        window->advance(1600);
        EXPECT_TRUE(hint.visible && hint.labelText().text.get().starts_with("The Side Chain Input switch selects"))
            << half.x;
    }

    plugin.setSideChainEnabled(false);
    open();
    EXPECT_FALSE(shows("In") || shows("Ext"));
}

TEST_F(NoctaEditor, BypassAndTheDisplaySwitchFadeTheDisplays) {
    const auto opacitiesAfter = [&](int milliseconds) {
        window->advance(milliseconds);
        return std::pair{find<LevelTimeDisplay>().opacity.get(), find<KneeDisplay>().opacity.get()};
    };
    turnOn(plugin.bypass);
    EXPECT_EQ(opacitiesAfter(340), std::pair(50, 50));
    turnOn(plugin.showDisplay, false);
    turnOn(plugin.bypass, false);
    // The curve comes back while the history fades out: 900 ms is too early for the full 255, 900
    // + 150 = 1050 ms is enough.
    EXPECT_LT(opacitiesAfter(900).second, 255);
    EXPECT_EQ(opacitiesAfter(150), std::pair(0, 255));

    // Taken back before the fade's first step.
    turnOn(plugin.bypass);
    turnOn(plugin.bypass, false);
    // Dimming was complete after 340 ms above, so a fade to 50 that had not been called off would
    // show by now.
    EXPECT_EQ(opacitiesAfter(400), std::pair(0, 255));
}

TEST_F(NoctaEditor, TheKneeCurveFollowsTheKnobs) {
    // 0 dB lies at x 393 and y 63, with 3 units to the dB: -10 in and -10 out is looked up at
    // (363, 93).
    const auto curvePasses = [&](float inputDb, float outputDb) {
        return window->pixelAt({393 + 3 * inputDb, 63 - 3 * outputDb}).red > 200;
    };
    window->advance(frameMs);
    set(plugin.knee, "0");
    set(plugin.ratio, "2");
    set(plugin.threshold, "-20");
    // Above the threshold the level passes unchanged. Below it, ratio 2 doubles the distance: -30
    // is 10 under -20 and comes out at -20 - 2 * 10 = -40.
    EXPECT_TRUE(curvePasses(-10, -10) && curvePasses(-30, -40));
    set(plugin.threshold, "-40");
    EXPECT_TRUE(curvePasses(-30, -30) && !curvePasses(-30, -40));

    window->backing().setScale(1.5f);
    EXPECT_EQ(find<KneeDisplay>().curveArea.get().bottom, 216.0f);
}

TEST_F(NoctaEditor, AudioMovesTheDisplaysAndSilenceLetsThemRest) {
    constexpr gui::Point inHistory{380, 150};
    constexpr gui::Point betweenMeterBars{434, 151};
    const gui::Color emptyHistory = window->pixelAt(inHistory);
    play(-6.05, 60);
    EXPECT_TRUE(shows("-6.0"));
    EXPECT_NE(window->pixelAt(inHistory), emptyHistory);

    const gui::Color gap = window->pixelAt(betweenMeterBars);
    setChannelCount(1);
    play(-6.05, 1);
    EXPECT_NE(window->pixelAt(betweenMeterBars), gap);

    // 600 frames of 33 ms are 19.8 seconds, enough for the tone to leave the history.
    play(-400, 600);
    EXPECT_EQ(window->pixelAt(inHistory), emptyHistory);
    play(-400, 30);
    EXPECT_FALSE(needsRepaint()) << "while silence plays";
    // The first two seconds may still bring a last change, which paint clears. In the next two
    // nothing may be marked again.
    window->advance(2000);
    window->paint();
    window->advance(2000);
    EXPECT_FALSE(needsRepaint()) << "once the host has stopped";
}

} // namespace
