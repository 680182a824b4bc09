/*
 * Checks the plug-in's parameters, factory presets, transfer curve and latency reports without
 * playing any audio. Every test builds its own NoctaPlugin, so no setting carries over from one
 * test to another. Within a test, though, the rows of a table share one plug-in and run in order,
 * so a row inherits whatever it does not set itself. Values go in as typed text through setByText,
 * or directly as numbers where the test is about the conversion itself.
 */
#include "dsp/math/Mapping.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "framework/model/Adapter.h"
#include "framework/presets/PresetManager.h"
#include "product/NoctaPlugin.h"
#include "tests/framework/parameters/RecordingOwner.h"
#include "tests/product/GateRig.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

namespace {

// Attaches itself to the model for as long as it lives and detaches on destruction, so it must be
// declared after the plug-in that it watches.
struct LatencyLog : GenericPlugin::Adapter {
    explicit LatencyLog(GenericPlugin& model) : model(model) { model.setAdapter(this); }
    ~LatencyLog() { model.setAdapter(nullptr); }

    // Reads the latency inside the callback, so the list shows how often a change was reported and
    // also which value was in force at that moment.
    void latencyChanged() override { reported.push_back(model.getLatency()); }
    void controllerMapChanged() override {}
    void sendMidiMessage(const MidiEvent&) override {}
    void parameterChanged(int, bool) override {}
    void presetNameChanged() override {}
    void exchangeRealTimeData() override {}

    GenericPlugin& model;
    std::vector<int> reported;
};

// Compares one text for the whole list, so a parameter that is added, moved, renamed or given
// another default fails the test.
TEST(Parameters, KeepTheirOrderAndDefaults) {
    const NoctaPlugin plugin(2);
    std::string listing;
    for (const AbstractPluginParameter* parameter : plugin.getParameters()) {
        listing += std::string(parameter->getName()) + " = " + parameter->valueToString(parameter->getValue()) + "\n";
        // Comparing two truth values checks both directions: the MIDI switch has no help text, and
        // every other parameter has some.
        EXPECT_EQ(parameter->getHelpText().empty(), parameter == &plugin.midiInputState);
        EXPECT_EQ(parameter->isAutomatable(), parameter != &plugin.showDisplay);
    }
    EXPECT_EQ(listing, R"(Threshold = -18.00 dB
Threshold (Upward) = -6.00 dB
Ratio = 8.00:1
Ratio (Upward) = 1.50:1
Range = 30.00 dB
Style = Classic
Attack = 0.100 ms
Release = 150.0 ms
Hold = 20.00 ms
Knee = 0.00 dB
Lookahead = 0.00 ms
Lookahead Enabled = Enabled
Left Side Chain Level = 0.00 dB
Left Side Chain Mix = 0.000
Right Side Chain Level = 0.00 dB
Right Side Chain Mix = 0.000
Side Chain Input Signal = Normal input
Low Pass Frequency = 30000 Hz
High Pass Frequency = 5.000 Hz
Audition Side Chain = Off
Wet Level = 0.00 dB
Wet Pan = 0.000
Dry Level = -INF dB
Dry Pan = 0.000
Midi State = Enabled
Oversampling = Off
Expert Mode = Off
Channel Mode = Left/Right
Input Level = 0.00 dB
Input Pan = 0.000
Output Level = 0.00 dB
Output Pan = 0.000
Bypass = Not Bypassed
Interface: Show Display = Show Display
)");
    // In mono there is no right side chain to tell it from, so the name loses its "Left".
    EXPECT_EQ(NoctaPlugin(1).leftSideChainLevel.getName(), "Side Chain Level");
}

TEST(Parameters, ForwardTheirSettingsInTheRangesOfTheEngine) {
    struct Case {
        ForwardPluginParameter<FloatParamPluginParameter>& parameter;
        float value;
        float forwarded;
    };
    NoctaPlugin plugin(2);
    RecordingOwner engine;
    FloatPluginParameter target{engine, "Target"};
    // Wide enough to hold every forwarded value in the table, from -30 to 16.
    target.setRange(-1000.0f, 1000.0f, 0.0f);
    // Attack: a quarter root of a tenth of 0.5^4 s. Release: 5 x 0.75 s at 0.95, a tenth of that on the cubic part
    // of the release curve; at 0 it is raised to 5 ms. Look-ahead: 10 ms of the engine's 50, on the time curve.
    for (const auto [parameter, value, forwarded] : {
             // In numbers, the attack row expects 0.00625^0.25, about 0.281. The release row at 0
             // expects 0.9 times the cube root of 0.001, which is 0.09.
             Case{plugin.threshold, -30.0f, -30.0f},
             {plugin.upwardRatio, 0.5f, segmentedCurveToNormalized(1.0f / 99.0f)},
             {plugin.range, 0.5f, 16.0f},
             {plugin.attack, 0.5f, std::pow(0.1f * 0.0625f, 0.25f)},
             {plugin.release, 0.95f, 0.9f * std::cbrt(2.0f * 0.375f)},
             {plugin.release, 0.0f, 0.9f * std::cbrt(2.0f * 0.0005f)},
             {plugin.hold, 0.5f, 0.16f},
             {plugin.knee, 15.0f, 0.5f},
             {plugin.lookahead, 1.0f, 0.54f},
         }) {
        SCOPED_TRACE(testing::Message() << parameter.getName() << " " << value);
        // The target is shared by all rows, so it is attached only while its row's value is set.
        // Detaching also leaves no parameter pointing at it when it is destroyed, which happens
        // before the plug-in is.
        parameter.setForwardTarget(&target);
        parameter.setValue(value, ChangeFlags::none);
        parameter.setForwardTarget(nullptr);
        EXPECT_NEAR(target.getValue(), forwarded, 1e-5f);
    }
}

TEST(Parameters, SideChainFiltersStepAsideOnlyAtTheOpenEnd) {
    struct Case {
        bool lowPass;
        float value;
        float mix;
    };
    wave::Environment environment{256};
    // Both buses are declared before the plug-in, so they outlive the parameters that are
    // connected to them.
    FloatParameterBus frequency{environment, 0.0f, 0.0f, 20.0f};
    FloatParameterBus mix{environment, 0.5f, 0.0f, 1.0f};
    NoctaPlugin plugin(2);
    plugin.lowPassFrequency.addFilter(frequency, mix);
    plugin.highPassFrequency.addFilter(frequency, mix);
    // Both parameters drive the same two buses, so the order of the rows matters: the last one
    // leaves the low pass at 0.5 for the frequency check after the loop. That is the geometric
    // mean of 5 Hz and 30 kHz, about 387 Hz, or 8.597 as a logarithm.
    for (const auto [lowPass, value, expectedMix] :
         {Case{true, 1.0f, 0}, {true, 0.999f, 1}, {false, 0.0f, 0}, {false, 0.001f, 1}, {true, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << lowPass << " " << value);
        (lowPass ? plugin.lowPassFrequency : plugin.highPassFrequency).applyValue(value);
        EXPECT_EQ(mix.parameter().target(), expectedMix);
    }
    // The frequency travels as the base-2 logarithm of Hz, 5 Hz to 30 kHz.
    EXPECT_NEAR(frequency.parameter().target(), std::log2(5.0f) + 0.5f * std::log2(6000.0f), 1e-5f);
}

TEST(FactoryPresets, AreAllDifferentAndHideNothingThatTheyRelyOn) {
    NoctaPlugin plugin(2);
    const std::vector<PresetEntry> presets = plugin.getPresetManager().collectPresets();
    EXPECT_EQ(presets.size(), 57u);

    // A preset may move these away from their defaults only if it also turns expert mode on.
    const AbstractPluginParameter* const expertOnly[] = {&plugin.sideChainInputSignal, &plugin.lowPassFrequency,
                                                         &plugin.highPassFrequency,    &plugin.dryLevel,
                                                         &plugin.channelMode,          &plugin.leftSideChainLevel};
    std::set<std::vector<float>> seen;
    for (const PresetEntry& preset : presets) {
        SCOPED_TRACE(preset.getName());
        EXPECT_EQ(readWholeFile(preset.getPath()).size(), 148u);
        // Stops the test on failure, since the checks below would otherwise judge values that this
        // preset did not set.
        ASSERT_TRUE(plugin.loadPreset(preset));
        // The insertion reports false when an earlier preset left exactly the same values in all
        // parameters.
        EXPECT_TRUE(seen.insert(plugin.getParameters().getValues()).second);
        EXPECT_FALSE(plugin.bypass.getRawValue());
        for (const AbstractPluginParameter* parameter : expertOnly)
            EXPECT_TRUE(plugin.expertMode.getRawValue() || parameter->getValue() == parameter->getDefault());
    }
}

TEST(TransferCurve, FollowsStyleRatioKneeAndRange) {
    struct Case {
        const char* style;
        const char* ratio;
        const char* knee;
        float inputDb;
        float outputDb;
    };
    NoctaPlugin plugin(2);
    // The threshold stays at -18 dB and the range at 30 dB. Classic at -20 dB is 2 dB below, times
    // 8 is 16, giving -34 dB; at -40 dB the range limits the reduction, giving -70 dB. Clean's
    // knee begins at the threshold: 6 dB below it, 6² / (2 x 12) takes off 1.5 dB, and Ducking
    // does the same 6 dB above. Upward uses its own threshold and ratio, -6 dB and 1.5:1, so -2 dB
    // becomes -6 + 4 x 1.5 = 0 dB.
    for (const auto [style, ratio, knee, inputDb, outputDb] : {Case{"Classic", "8", "0", -10, -10},
                                                               {"Classic", "8", "0", -20, -34},
                                                               {"Classic", "8", "0", -40, -70},
                                                               {"Classic", "100", "0", -18.5f, -43.5f},
                                                               {"Clean", "2", "12", -18, -18},
                                                               {"Clean", "2", "12", -24, -25.5f},
                                                               {"Upward", "8", "0", -2, 0},
                                                               {"Ducking", "2", "12", -12, -13.5f}}) {
        SCOPED_TRACE(testing::Message() << style << " " << ratio << ":1 at " << inputDb);
        setByText(plugin.style, style);
        setByText(plugin.ratio, ratio);
        setByText(plugin.knee, knee);
        float result = 0;
        // Asks for the curve at a single level. The returned flag matters because the Upward row
        // expects 0, the value that the result starts with.
        EXPECT_TRUE(plugin.getDisplayData(GenericPlugin::DisplayDataKind::transferCurve, {&inputDb, 1}, {&result, 1}));
        EXPECT_NEAR(result, outputDb, 0.001);
    }
}

TEST(Latency, ReachesTheHostOnceAndOnItsOwnThread) {
    NoctaPlugin plugin(2);
    LatencyLog log(plugin);
    setByText(plugin.lookaheadEnabled, "Disabled");
    setByText(plugin.style, "Vocal");
    // Joined at once, so the parameter has its new value before the log is read and the two
    // threads never touch the list together.
    std::thread([&] { setByText(plugin.oversampling, "2x"); }).join();
    // Only the look-ahead change has been reported: the new style left the latency alone, and the
    // change from the other thread is still waiting.
    EXPECT_EQ(log.reported, std::vector{0});
    // Delivers the waiting report on this thread. It has to run before the sample rate changes, or
    // the callback would no longer read 62.
    standIn::dispatchEvents();
    // The same 2x oversampling takes 34 frames at this rate, and the report comes without another
    // dispatch.
    plugin.setSampleRate(48000);
    EXPECT_EQ(log.reported, (std::vector{0, 62, 34}));
}

} // namespace
