// The built module's editor, worked as a user would and watched on the screen and from the host.

#include "tests/hosts/windows/EditorRig.h"

#include "core/platform/Files.h"
#include "core/resources/Paths.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using Api = HostedPlugin::Api;
using Kind = HostedPlugin::Edit::Kind;

// Spots are in the editor's own units at 100 %, where the window is 620 by 321. The same
// expertButton is clicked at 150 and 200 % too, so no test scales a spot itself.
constexpr Spot undoButton{297, 20};
constexpr Spot redoButton{321, 20};
constexpr Spot compareButton{349, 20};
constexpr Spot previousPresetButton{407, 20};
constexpr Spot presetButton{488, 20};
constexpr Spot nextPresetButton{569, 20};
constexpr Spot helpButton{598, 20};
constexpr Spot thresholdKnob{85, 105};
constexpr Spot rangeKnob{127, 226};
constexpr Spot styleSelector{492, 58};
constexpr Spot expertButton{310, 286};
constexpr Spot midiLearnButton{55, 308};
constexpr Spot outputButton{579, 308};
// At y 364 this lies below the normal height of 321, so it can be reached only after
// showExpertLayout has made the window 450 high.
constexpr Spot highPassHandle{213, 364};

// y grows downwards, so a smaller y is higher: above(thresholdKnob, 20) is {85, 85}, and a drag
// there turns the knob up.
constexpr Spot above(Spot spot, int distance) {
    return {spot.x, spot.y - distance};
}

/// A square wave, whose peak is the same in every block.
Channels steadyTone(float level) {
    std::vector<float> period(64, level);
    std::fill(period.begin() + 32, period.end(), -level);
    return {period, period};
}

// Counts the pixels whose red leads their blue by more than 60. With 0xE0A030, red 224 exceeds 48
// + 60 and counts; a grey such as 0x808080 has no lead and does not. The shift is not masked, so
// the top byte has to be 0.
int countAmber(const EditorRig::Pixels& pixels) {
    return static_cast<int>(std::ranges::count_if(pixels, [](std::uint32_t pixel) {
        constexpr std::uint32_t leastLead = 60;
        return (pixel >> 16) > (pixel & 0xff) + leastLead;
    }));
}

/// The picture of an area once the moon in the logo shows that the editor has been drawn.
EditorRig::Pixels lookWhenDrawn(const EditorRig& rig, Area area) {
    // An EXPECT, since gtest's ASSERT macros need a function that returns void. After a time-out
    // the picture is still taken, and the caller goes on with it.
    EXPECT_TRUE(rig.waitUntil([&] { return countAmber(rig.look({0, 0, 280, 34})) > 0; })) << "no logo";
    return rig.look(area);
}

// Waits for the height at 100 %, so it suits rigs of that scale. A failed ASSERT leaves this
// helper but not the test that called it.
void showExpertLayout(EditorRig& rig) {
    rig.click(expertButton);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.window().clientSize().cy == 450; }));
}

// A gesture is one begin, at least one change and one end, all for the same parameter: four edits
// must hold two changes. Callers empty the list with takeEdits just before they drag, or edits
// from earlier steps would be counted in.
void expectOneGesture(EditorRig& rig, const std::string& parameter) {
    const auto edits = rig.plugin().takeEdits();
    // Has to stop here on an empty list, because front() and back() below need an element.
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, Kind::begin);
    EXPECT_EQ(edits.back().kind, Kind::end);
    EXPECT_EQ(std::ranges::count(edits, Kind::change, &HostedPlugin::Edit::kind), std::ssize(edits) - 2);
    EXPECT_EQ(std::ranges::count(edits, rig.indexOf(parameter), &HostedPlugin::Edit::index), std::ssize(edits));
}

class EditorInHost : public testing::TestWithParam<Api> {};

INSTANTIATE_TEST_SUITE_P(, EditorInHost, testing::Values(Api::vst2, Api::vst3),
                         [](const auto& test) { return test.param == Api::vst2 ? "Vst2" : "Vst3"; });

TEST_P(EditorInHost, ExpertResizesTheHostsWindowAndIsDrawn) {
    struct Case {
        bool openGl;
        int scalePercent;
        int numChannels;
        SIZE normal;
        SIZE expert;
    };
    // The sizes are 620 by 321 and 620 by 450 times the scale. At 150 % the normal height comes to
    // 481.5, and 482 is expected.
    for (const auto [openGl, scalePercent, numChannels, normal, expert] : {Case{true, 100, 2, {620, 321}, {620, 450}},
                                                                           {false, 150, 1, {930, 482}, {930, 675}},
                                                                           {true, 200, 2, {1240, 642}, {1240, 900}}}) {
        SCOPED_TRACE(testing::Message() << scalePercent << " %");
        EditorRig rig({.api = GetParam(), .openGl = openGl, .scalePercent = scalePercent, .numChannels = numChannels});
        const auto size = [&] { return std::pair(rig.window().clientSize().cx, rig.window().clientSize().cy); };
        EXPECT_EQ(rig.window().usesOpenGl(), openGl);
        const std::pair normalSize(normal.cx, normal.cy);
        const std::pair expertSize(expert.cx, expert.cy);
        EXPECT_EQ(size(), normalSize);

        rig.click(expertButton);
        ASSERT_TRUE(rig.waitUntil([&] { return size() == expertSize; }));
        // The area starts at y 353, below the normal layout's 321, so amber here shows that the
        // added part was drawn and not just that the window grew.
        EXPECT_TRUE(rig.waitUntil([&] { return countAmber(rig.look({230, 353, 160, 22})) > 160; })) << "filter band";

        rig.click(expertButton);
        EXPECT_TRUE(rig.waitUntil([&] { return size() == normalSize; }));
    }
}

// If the editor took its scale from the monitor, 96 DPI would mean 100 % and the window would
// shrink from 1240 by 642 to 620 by 321.
TEST_P(EditorInHost, TheHostsScaleHoldsOverTheMonitors) {
    EditorRig rig({.api = GetParam(), .scalePercent = 200, .scaleFromHost = true});
    const auto size = [&] { return std::pair(rig.window().clientSize().cx, rig.window().clientSize().cy); };
    const std::pair<LONG, LONG> normal{1240, 642};
    ASSERT_EQ(size(), normal);

    // The editor looks at its monitor, one of 96 DPI, every 50 ms.
    const auto since = std::chrono::steady_clock::now();
    // Ends at once when the size goes wrong and otherwise after a second, which gives the editor
    // about twenty looks at its monitor. The condition comes true either way, so the check that
    // follows decides.
    EXPECT_TRUE(rig.waitUntil(
        [&] { return size() != normal || std::chrono::steady_clock::now() - since > std::chrono::seconds(1); }));
    EXPECT_EQ(size(), normal);

    // The host's scale must also hold for a new layout: 450 units at 200 % are 900 pixels.
    rig.click(expertButton);
    EXPECT_TRUE(rig.waitUntil([&] { return size() == std::pair<LONG, LONG>(1240, 900); }));
}

TEST_P(EditorInHost, DisplaysFollowTheAudio) {
    const std::pair<const char*, Area> displays[] = {{"history", {215, 225, 60, 10}},
                                                     {"meter", {426, 100, 17, 60}},
                                                     {"peak text", {420, 34, 27, 16}},
                                                     {"ring", {38, 90, 6, 30}}};
    // A rig for each way of drawing. The pictures of silence have to be taken before play starts,
    // as each display is compared with its own.
    for (const bool openGl : {false, true}) {
        EditorRig rig({.api = GetParam(), .openGl = openGl});
        std::vector<EditorRig::Pixels> silent;
        for (const auto& [name, area] : displays)
            silent.push_back(lookWhenDrawn(rig, area));

        rig.play(steadyTone(0.5f));
        // The iterator steps along with the displays, so the pictures must be in the order of that
        // table.
        for (auto before = silent.begin(); const auto& [name, area] : displays)
            EXPECT_TRUE(rig.changesFrom(area, *before++)) << name << (openGl ? ", OpenGL" : ", GDI");
    }
}

TEST_P(EditorInHost, EachDragIsOneGestureAndOneUndoStep) {
    struct Case {
        const char* parameter;
        Spot from;
        // A drag goes 20 units up unless a case says otherwise. The two filter handles move
        // sideways, the low pass one to the left.
        Spot travel{0, -20};
    };
    const Case cases[] = {
        {"Threshold", thresholdKnob},
        {"Ratio", {44, 226}},
        {"Range", rangeKnob},
        {"Attack", {492, 120}},
        {"Release", {492, 226}},
        {"Hold", {575, 72}},
        {"Knee", {575, 153}},
        {"Lookahead", {575, 234}},
        {"Left Side Chain Level", {49, 354}},
        {"Left Side Chain Mix", {49, 378}},
        {"Right Side Chain Level", {146, 354}},
        {"Right Side Chain Mix", {146, 378}},
        {"Wet Level", {473, 354}},
        {"Wet Pan", {473, 378}},
        {"Dry Level", {570, 354}},
        {"Dry Pan", {570, 378}},
        {"High Pass Frequency", highPassHandle, {40, 0}},
        {"Low Pass Frequency", {406, 364}, {-40, 0}},
        {"Input Level", {499, 437}},
        {"Output Level", {579, 437}},
    };
    EditorRig rig({.api = GetParam()});
    // Many of the spots lie below y 321, where the normal layout has nothing to drag.
    showExpertLayout(rig);
    for (const auto& [parameter, from, travel] : cases) {
        SCOPED_TRACE(parameter);
        const float before = rig.valueOf(parameter);
        // Drops what the undo and redo of the case before reported, so that the drag's edits stand
        // alone.
        rig.plugin().takeEdits();
        rig.drag(from, {from.x + travel.x, from.y + travel.y});
        expectOneGesture(rig, parameter);
        const float after = rig.valueOf(parameter);
        // Without a real change the undo below would prove nothing, since the value would already
        // be the one waited for.
        ASSERT_GT(std::abs(after - before), 0.01f);

        // One click must take back the whole drag. Were each mouse movement a step of its own, the
        // value would stop short of where it began.
        rig.click(undoButton);
        ASSERT_TRUE(rig.reaches(parameter, before));
        rig.click(redoButton);
        ASSERT_TRUE(rig.reaches(parameter, after));
    }
}

TEST_P(EditorInHost, SwitchesAndSelectorsReachTheHost) {
    EditorRig rig({.api = GetParam()});
    showExpertLayout(rig);
    const std::pair<const char*, Spot> switches[] = {{"Lookahead Enabled", {606, 212}},
                                                     {"Interface: Show Display", {414, 260}},
                                                     {"Side Chain Input Signal", {366, 330}},
                                                     {"Audition Side Chain", {309, 399}},
                                                     {"Bypass", {442, 437}}};
    // A switch is at 0 or 1, so 1 - before is its other position, whichever it starts in.
    for (const auto& [parameter, spot] : switches) {
        const float before = rig.valueOf(parameter);
        rig.click(spot);
        EXPECT_TRUE(rig.reaches(parameter, 1.0f - before));
    }

    constexpr Area lowestThresholdLabel{48, 152, 22, 14};
    const auto usualScale = lookWhenDrawn(rig, lowestThresholdLabel);
    // End goes to the last style and Up to the one before it, which the next line expects to be
    // Upward. A style added at the end of the menu would shift this.
    rig.choose(styleSelector, {VK_END, VK_UP, VK_RETURN});
    EXPECT_TRUE(rig.reads("Style", "Upward"));
    // The changed label shows that the knob has switched to the Upward scale. A drag before that
    // could still move the ordinary threshold.
    ASSERT_TRUE(rig.changesFrom(lowestThresholdLabel, usualScale));
    // The choice of a style reports edits of its own, which must not count towards the drag.
    rig.plugin().takeEdits();
    rig.drag(thresholdKnob, above(thresholdKnob, 20));
    expectOneGesture(rig, "Threshold (Upward)");
}

TEST_P(EditorInHost, TypedValuesChangeTheSound) {
    EditorRig rig({.api = GetParam()});
    // Within 1 % of the wanted peak, as a ratio: for 0.025 that is from 0.02475 to 0.02525.
    const auto outputReaches = [&](float peak) {
        return rig.waitUntil([&] { return std::abs(rig.player().outputPeak() / peak - 1.0f) < 0.01f; });
    };
    const auto enter = [&](Spot spot, const std::string& text) {
        rig.doubleClick(spot);
        rig.type(text);
    };
    rig.play(steadyTone(0.25f));
    ASSERT_TRUE(outputReaches(0.25f));

    // The gate shuts on the tone, as far as the range lets it.
    enter(rangeKnob, "20");
    enter(thresholdKnob, "0 dB");
    // The tone's peak of 0.25 is about -12 dB, below the threshold of 0 dB. A range of 20 dB is a
    // factor of 0.1, so 0.025 is left.
    EXPECT_TRUE(outputReaches(0.025f)) << rig.player().outputPeak();

    showExpertLayout(rig);
    // A note name is taken as a frequency: A4 is 440 Hz.
    enter(highPassHandle, "A4");
    EXPECT_TRUE(rig.reads("High Pass Frequency", "440.00 Hz"));
}

TEST_P(EditorInHost, KnobsFollowAutomation) {
    EditorRig rig({.api = GetParam()});
    constexpr Area knobFace{110, 209, 35, 35};
    const auto knob = lookWhenDrawn(rig, knobFace);
    const int index = rig.indexOf("Range");
    const float range = rig.valueOf("Range");
    // The value is set from a second thread, as a host may automate from its audio thread. The
    // temporary is joined at once, so the references it captured stay valid.
    std::jthread([&] { rig.plugin().setParameter(index, 0.1f); }).join();
    EXPECT_TRUE(rig.changesFrom(knobFace, knob));
    // Back at the old value the knob must look as it did at first, so the drawing depends on the
    // value and not on how it got there.
    rig.plugin().setParameter(index, range);
    EXPECT_TRUE(rig.comesToShow(knobFace, knob));
    EXPECT_TRUE(rig.plugin().takeEdits().empty()) << "automation came back as an edit";
}

TEST(Editor, CompareKeepsTwoSettings) {
    EditorRig rig({});
    const float original = rig.valueOf("Threshold");
    rig.drag(thresholdKnob, above(thresholdKnob, 20));
    const float edited = rig.valueOf("Threshold");
    // If the drag changed nothing, both settings would be equal and the comparisons below would
    // pass without a switch.
    ASSERT_GT(edited, original);

    rig.click(compareButton);
    EXPECT_TRUE(rig.reaches("Threshold", original));
    rig.click(compareButton);
    EXPECT_TRUE(rig.reaches("Threshold", edited));
}

TEST_P(EditorInHost, PresetsAreBrowsedSavedAndRestored) {
    EditorRig rig({.api = GetParam()});
    const std::string factoryFile = joinPath(EditorRig::presetFolder(), "Bass\\Amp Hum Between Notes.ovp");
    // Home goes to the first entry, Right opens its submenu and Return takes the first preset
    // there.
    rig.choose(presetButton, {VK_HOME, VK_RIGHT, VK_RETURN});
    ASSERT_TRUE(rig.reads("Threshold", "-46.00 dB"));
    rig.click(nextPresetButton);
    ASSERT_TRUE(rig.reads("Threshold", "-52.00 dB"));

    // Saved after the one it came from, in the order of the names.
    rig.plugin().setByName("Threshold", "-11 dB");
    const std::string ownFile = joinPath(EditorRig::presetFolder(), "Bass\\DI Mine.ovp");
    // The entry before the last opens a file dialog, which is confirmed with this path.
    rig.chooseAndConfirm(presetButton, {VK_END, VK_UP, VK_RETURN}, ownFile);
    ASSERT_TRUE(rig.waitUntil([&] { return fileExists(ownFile); }));
    // Going back and forth shows two things: the saved preset had become the current one, and it
    // was sorted in right after its origin.
    rig.click(previousPresetButton);
    EXPECT_TRUE(rig.reads("Threshold", "-52.00 dB"));
    rig.click(nextPresetButton);
    EXPECT_TRUE(rig.reads("Threshold", "-11.00 dB"));

    ASSERT_TRUE(DeleteFileA(factoryFile.c_str()));
    // The last item in the last entry's submenu brings back factory presets, so the file deleted
    // above must reappear.
    rig.chooseAndConfirm(presetButton, {VK_END, VK_RIGHT, VK_END, VK_RETURN});
    EXPECT_TRUE(rig.waitUntil([&] { return fileExists(factoryFile); }));
}

TEST_P(EditorInHost, ALearnedControllerWorksInTheNextSession) {
    // The status byte of a MIDI control change on the first channel.
    constexpr std::uint8_t controlChange = 0xb0;
    constexpr std::uint8_t controller = 7;
    EditorRig rig({.api = GetParam()});
    rig.click(midiLearnButton);
    // The overlay takes clicks only once it has faded in.
    ASSERT_TRUE(rig.waitUntil([&] {
        // Each round clicks and sends again, since an early click is lost. Controller value 0 must
        // pull Range to 0.
        rig.click(rangeKnob);
        rig.player().send({0, controlChange, controller, 0});
        return rig.valueOf("Range") == 0.0f;
    }));
    // The map must be on disk before the host restarts, as the new session has nothing else to
    // learn it from.
    EXPECT_TRUE(rig.waitUntil([] { return fileExists(EditorRig::controllerMapFile()); }));

    rig.restartHost();
    // 127 is the highest value of a 7-bit controller and must become the top of the range, 1.0.
    rig.player().send({0, controlChange, controller, 127});
    EXPECT_TRUE(rig.reaches("Range", 1.0f));
}

TEST(Editor, HintsPopUpsAndAboutComeAndGo) {
    EditorRig rig({.hints = true});
    // Judges a single pixel by its red, 180 or more being light. The shift binds tighter than the
    // comparison.
    const auto isLight = [&](Spot spot) {
        constexpr std::uint32_t leastRed = 180;
        return rig.look({spot.x, spot.y, 1, 1}).front() >> 16 >= leastRed;
    };
    const auto turns = [&](Spot spot, bool light) { return rig.waitUntil([&] { return isLight(spot) == light; }); };

    // In their margins, where no text is.
    constexpr Spot hint{255, 25};
    constexpr Spot about{495, 160};
    // The welcome has to be clicked away first, or the hint's spot would be light before the
    // pointer reaches the knob.
    ASSERT_TRUE(turns(hint, true)) << "the welcome";
    rig.click(hint);
    ASSERT_TRUE(turns(hint, false));
    rig.moveTo(rangeKnob);
    EXPECT_TRUE(turns(hint, true));
    rig.moveAway();
    EXPECT_TRUE(turns(hint, false));

    constexpr Area popUp{560, 265, 40, 25};
    // Taken before the pointer gets to the button, as both the opening and the closing are
    // measured against it.
    const auto closed = rig.look(popUp);
    rig.moveTo(outputButton);
    EXPECT_TRUE(rig.changesFrom(popUp, closed));
    rig.moveAway();
    EXPECT_TRUE(rig.comesToShow(popUp, closed));

    rig.choose(helpButton, {VK_END, VK_RETURN});
    ASSERT_TRUE(turns(about, true));
    rig.click(about);
    rig.moveAway();
    EXPECT_TRUE(turns(about, false));
}

} // namespace
