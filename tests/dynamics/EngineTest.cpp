/*
 * Checks the dynamics engine as a whole, from the numbering of its modulation sources and targets
 * to the samples that a channel puts out. The layout tests need no running engine: they compare
 * name lists, classes and scale factors built from a layout alone. The others make an EngineRig,
 * set parameters by name, connect sources to targets and render signals whose outcome can be
 * worked out by hand. Module counts take effect only when the engine's queue is applied, so tests
 * that look at its state between renders apply it themselves. Many expectations are fixed
 * positions and totals, which move when a module, target or parameter is added.
 */
#include "core/text/Strings.h"
#include "dynamics/modules/VCA.h"
#include "dynamics/parameters/ValueCurves.h"
#include "framework/modulation/MatrixSlot.h"
#include "tests/dynamics/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

/// Builds two modules of every kind.
DynamicsEngine::Layout fullLayout() {
    DynamicsEngine::Layout layout = gateLayout;
    // The look-ahead test puts a convolver into the gain path, so the layout must have room for
    // one.
    layout.maxGainPathConvolvers = 2;
    for (const ModuleKindInfo& info : moduleKinds)
        layout.numModules[info.kind] = 2;
    return layout;
}

// Lasts 0.2 s at the rig's 48 kHz. At 100 Hz a period is 480 samples, so the peak falls exactly on
// a sample and the second half still holds ten whole periods.
Signal sine(double hz) {
    Signal signal(9600);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / NodeRig::rate));
    return signal;
}

// Looks only at the second half, by which time filters and windows have settled. It takes the
// highest signed value, not the magnitude, and needs a signal that is not empty.
float settledPeak(const Signal& signal) {
    return *std::max_element(signal.begin() + std::ssize(signal) / 2, signal.end());
}

// Names and index functions are computed separately, so each fixed position checks that the two
// agree. A shifted entry early in the list moves everything behind it.
TEST(EngineLayout, NumbersSourcesAndTargetsBySet) {
    const auto sources = splitAtCommas(DynamicsEngine::buildSourceNames(gateLayout));
    const auto targets = splitAtCommas(DynamicsEngine::buildTargetNames(gateLayout));
    ASSERT_EQ(sources.size(), 108U);
    ASSERT_EQ(targets.size(), 405U);
    EXPECT_EQ(sources[21], "Crossover 1 Output 2");
    EXPECT_EQ(sources[DynamicsEngine::firstSourceIndex(gateLayout, ModuleKind::detector, 1)], "Detector 2");
    EXPECT_EQ(targets[52], "Det 1 Link");
    EXPECT_EQ(targets[325], "Slot 1 Level");
    EXPECT_EQ(DynamicsEngine::firstTargetIndex(gateLayout, ModuleKind::vca), 307);

    // Without crossovers 12 sources go (108 to 96), and 12 targets ahead of the VCAs go too, so
    // "VCA 1 Input" moves from 307 to 295.
    DynamicsEngine::Layout smaller = gateLayout;
    smaller.numSets[ModuleKind::crossover] = 0;
    EXPECT_EQ(DynamicsEngine::numSources(smaller), 96);
    EXPECT_EQ(splitAtCommas(DynamicsEngine::buildTargetNames(smaller))[307 - 12], "VCA 1 Input");
}

TEST(EngineLayout, DescribesEveryTargetToTheMatrix) {
    ModulationLayout modulation;
    DynamicsEngine::writeModulationLayout(gateLayout, modulation);
    const auto names = splitAtCommas(DynamicsEngine::buildTargetNames(gateLayout));
    ASSERT_EQ(modulation.numTargets, 405);
    for (int target = 0; target < modulation.numTargets; ++target) {
        const std::string& name = names[target];
        // The fragment "put" catches both "Input" and "Output". Together with the gain changes
        // these are the targets that carry audio; all others must be described as not audio rate.
        const bool isSignal = name.find("put") != std::string::npos || name.ends_with("Gain Change");
        // Has to stop the test here, since the next line dereferences the class.
        ASSERT_NE(modulation.classOf(target), nullptr) << name;
        EXPECT_EQ(modulation.classOf(target)->audioRate, isSignal) << name;
    }
    // Source 21 is "Crossover 1 Output 2". Its dependencies are given as target indices, in
    // ascending order.
    EXPECT_EQ(modulation.getSource(21).dependencies, (std::vector{37, 38}));
    EXPECT_EQ(modulation.classOf(104)->maxValue, 250.0f);
    // Target 325 is "Slot 1 Level". Its class holds one factor for each group of sources, which
    // scaleFor picks by module kind.
    EXPECT_EQ(modulation.classOf(325)->scales.size(), 19U);
}

// The cells where one kind of source is scaled unlike its neighbours, so that a factor in the wrong column shows.
TEST(EngineLayout, ScalesEachKindOfSourceIntoTheUnitsOfItsTarget) {
    struct Case {
        const char* target;
        ModuleKind source;
        // What one unit of the source adds to the target, in the target's own unit. Main Threshold
        // spans 60 dB, for example, and 60 * 5/3 makes the full 100 of a slot level.
        float scale;
    };
    ModulationLayout modulation;
    DynamicsEngine::writeModulationLayout(gateLayout, modulation);
    const auto names = splitAtCommas(DynamicsEngine::buildTargetNames(gateLayout));
    // The filter frequencies run from 5 Hz to 30 kHz, about 12.55 octaves, so a factor of 0.1 *
    // octaves is about 1.255.
    const float octaves = std::log2(30000.0f) - std::log2(5.0f);
    for (const auto& [target, source, scale] : {
             Case{"Det 1 Threshold", ModuleKind::detector, 2.5f},
             {"Det 1 Threshold", ModuleKind::converter, 1},
             {"Det 1 Threshold", ModuleKind::mainRatio, 1.2f},
             {"Main Ratio", ModuleKind::mixer, 50},
             {"Main Ratio", ModuleKind::binaryOperator, 50.0f / 24},
             {"Det 1 Ratio", ModuleKind::mixer, 50.0f / 24},
             {"Det 1 Knee", ModuleKind::mainRatio, 0.6f},
             {"Mix 1 Mix", ModuleKind::binaryOperator, 1.0f / 12},
             {"Cap 1 Hold", ModuleKind::mainRelease, 1},
             {"Cap 1 Hold", ModuleKind::capacitor, 0.1f / 24},
             {"Fil 1 High Pass Freq", ModuleKind::mainAttack, 0.1f * octaves},
             {"Con 1 Value", ModuleKind::constant, 1},
             {"Con 1 Value", ModuleKind::vca, 60},
             {"Sat 1 Drive", ModuleKind::vca, 72},
             {"Slot 1 Level", ModuleKind::input, 100},
             {"Slot 1 Level", ModuleKind::custom, 100},
             {"Slot 1 Level", ModuleKind::mainThreshold, 5.0f / 3},
         }) {
        const auto index = std::ranges::find(names, target) - names.begin();
        // A name that is not found gives an index equal to the size, which must not reach classOf.
        ASSERT_LT(index, std::ssize(names)) << target;
        // The tolerance grows with the factor, so that small ones such as 0.1 / 24 are checked as
        // strictly as 100.
        EXPECT_NEAR(modulation.classOf(static_cast<int>(index))->scaleFor(static_cast<int>(source)), scale,
                    1e-5f * scale)
            << target << " from group " << static_cast<int>(source);
    }
}

// Pins index, name and text together. Frequencies are spaced by octaves: halfway between 5 Hz and
// 30 kHz lies sqrt(5 * 30000) = 387.30 Hz. Sample counts are those at 44.1 kHz, rounded down: 8 ms
// are 352.8 samples and read 352.
TEST(EngineParameters, HaveTheirPlacesAndTexts) {
    struct Case {
        int index;
        const char* name;
        float value;
        const char* text;
    };
    const EngineRig rig;
    EXPECT_EQ(rig.engine.getNumParameters(), 736);
    for (const auto& [index, name, value, text] : {
             Case{3, "Main Ratio", 0.9f, "10.00 :1"},
             {11, "Filter Set 1 Low Pass Freq", 0.5f, "387.30 Hz"},
             {13, "Filter Set 1 Slope", 2, "24"},
             {63, "Detector 1 RMS Window", 0.5f, "352 samples - 8.00000 ms"},
             {68, "Detector 1 Stereo Link", 0.25f, "25.000 %"},
             {83, "Detector 2 Limit", 30, "+30.00 dB"},
             {189, "Capacitor 1 Attack Smoothing", -1, "-1000.00000 ms"},
             {193, "Capacitor 1 Hold", 0.5f, "275 samples - 6.25000 ms"},
             {290, "Operator 1 Operation", 2, "Multiply"},
             {297, "Delay 1", 1, "2205 samples - 50.00000 ms"},
             {335, "Num Active Slots", 3, "3"},
             {337, "Slot 1 Level", 0.5f, "1.00000"},
             {735, "Slot 80 Target", 7, "Output"},
         }) {
        EXPECT_EQ(rig.engine.getParameter(index).getName(), name);
        EXPECT_EQ(rig.engine.getParameter(index).valueToString(value), text);
    }
}

TEST(EngineParameters, StartAtTheirDefaultsAndKeepToTheirRanges) {
    struct Case {
        const char* name;
        float minimum;
        float maximum;
        // The value that a new engine holds before anything is set.
        float initial;
    };
    const EngineRig rig;
    for (const auto& [name, minimum, maximum, initial] : {
             Case{"Num Active Inputs", 0, 1, 1},
             {"Num Active Main Sources", 0, 6, 6},
             {"Main Threshold", -60, 0, -18},
             {"Num Look-ahead Stages", 0, 6, 0},
             {"Num Active Detectors", 0, 6, 0},
             {"Filter Set 1 Low Pass Freq", 0, 1, 1},
             {"Filter Set 1 High Pass Freq", 0, 1, 0},
             {"Filter Set 1 Slope", 0, 3, 1},
             {"Saturator 1 Drive", -36, 36, 0},
             {"Saturator 1 Transfer Function", 0, 13, 0},
             {"Crossover 1 Frequency", 0, 1, 1},
             {"Detector 1 Stereo Link", 0, 1, 1},
             {"Detector 1 Threshold", -60, 60, 0},
             {"Detector 1 Limit", 0, 180, 180},
             {"AveragingFilter 1 Power", 0.1f, 10, 1},
             {"Convolver 1 Shape", 0, 3, 3},
             {"Convolver 1 Smoothing", 0, 1, 1},
             {"Convolver 1 Offset", 0, 1, 0.5f},
             {"Capacitor 1 Attack Shape", 0, 1, 1},
             {"Capacitor 1 Release Smoothing", -1, 1, 0},
             {"Mixer 1 Mix", -1, 1, 0},
             {"Operator 1 Operation", 0, 3, 0},
             {"Constant 1", -60, 60, 0},
             {"VCA 1 Look-ahead Enabled", 0, 1, 1},
             {"VCA 1 Domain", 0, 2, 0},
             {"VCA 1 Num Convolvers In Gain Path", 0, 6, 0},
         }) {
        SCOPED_TRACE(name);
        const AbstractPluginParameter& parameter = rig[name];
        EXPECT_EQ(parameter.getMin(), minimum);
        EXPECT_EQ(parameter.getMax(), maximum);
        EXPECT_EQ(parameter.getValue(), initial);
    }
    // A text outside the range is not refused but held to the nearest end: 0.01 becomes 0.1, and
    // 20 becomes 10.
    rig.set("AveragingFilter 1 Power", "0.01");
    EXPECT_EQ(rig["AveragingFilter 1 Power"].getValue(), 0.1f);
    rig.set("AveragingFilter 1 Power", "20");
    EXPECT_EQ(rig["AveragingFilter 1 Power"].getValue(), 10.0f);
}

// A low pass is open at position 1 and a high pass at 0. A step of 0.001 away from that end must
// already switch the filter on.
TEST(EngineParameters, FilterFrequenciesSwitchTheirFiltersOffOnlyAtTheOpenEnd) {
    struct Case {
        bool lowPass;
        float value;
        bool on;
    };
    const EngineRig rig;
    DynamicsEngine::FilterParameterSet& filter = rig.engine.parameterSets().filters.getSet(0);
    for (const auto [lowPass, value, on] :
         {Case{true, 1.0f, false}, {true, 0.999f, true}, {false, 0.0f, false}, {false, 0.001f, true}}) {
        SCOPED_TRACE(testing::Message() << lowPass << " " << value);
        auto& frequency = lowPass ? filter.lowPassFreq : filter.highPassFreq;
        // Starts at the opposite of the expected state, so that a switch which is never written
        // fails the test.
        Property<bool> enabled{!on};
        frequency.addSwitch(enabled);
        frequency.applyValue(value);
        // The property lives for one pass of the loop but the frequency as long as the engine, so
        // it has to be detached before it goes.
        frequency.removeSwitch(enabled);
        EXPECT_EQ(enabled.get(), on);
    }
}

TEST(EngineParameters, CurvesPassThroughTheirPointsAndInvert) {
    struct Case {
        float (*curve)(float);
        float (*inverse)(float);
        float position;
        float value;
    };
    for (const auto& [curve, inverse, position, value] : {
             Case{slotLevelCurve, slotLevelCurveInverse, 0.6f, 0.025f},
             {slotLevelCurve, slotLevelCurveInverse, 0.975f, 0.75f},
             {releaseTimeCurve, releaseTimeCurveInverse, 0.45f, 0.0625f},
             {releaseTimeCurve, releaseTimeCurveInverse, -0.95f, -0.75f},
             {powerOfFourCurve, powerOfFourCurveInverse, -0.5f, -0.0625f},
             {percentOfPlusMinusOne, percentToPlusMinusOne, 0.5f, 75},
         }) {
        EXPECT_NEAR(curve(position), value, 1e-6f);
        EXPECT_NEAR(inverse(value), position, 1e-6f);
    }
}

// The second module of each kind, so that a slip in the numbering shows. Constant 1 serves as a second input.
TEST(Engine, EveryKindOfModuleIsWiredToItsTargetsAndParameters) {
    using Settings = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* source;
        const char* input;
        // Null for modules with one input; otherwise the target that Constant 1 feeds.
        const char* secondInput;
        Settings settings;
        Signal signal;
        // For the detector, a sine peaking at 0 dB is 20 dB above the threshold, and a ratio of 2
        // leaves 10. Its RMS lies 3.01 dB lower, hence 16.99 / 2 = 8.495. The capacitor covers
        // nine tenths of a step in its attack of 200 ms, exactly the length of the signal: 0.9 *
        // 0.5 = 0.45.
        float peak;
    };
    const Signal half(9600, 0.5f);
    // Pulses 200 samples apart, so that a window of up to 200 samples holds one at most. The
    // averaging window of 2.07 ms is 100 samples long and its power 2, giving sqrt(1 / 100) = 0.1;
    // the convolver spreads a pulse over 10 samples of 0.1 each.
    const Signal pulses = [] {
        Signal signal(9600);
        for (std::size_t i = 0; i < signal.size(); i += 200)
            signal[i] = 1;
        return signal;
    }();
    // Filter peaks follow from the distance to the cutoff. One octave below a 24 dB high pass
    // leaves 1 / sqrt(1 + 2^8) = 0.0624, and one octave below the crossover splits the sine into
    // 16/17 and 1/17. At the crossover frequency itself a band is half as high and inverted, so
    // subtracting it from the input gives 1 + 0.5 = 1.5.
    const Case cases[]{
        {"Filter Set 2", "Fil 2 Input", nullptr, {}, pulses, 1},
        {"Filter Set 2", "Fil 2 Input", nullptr, {{"Filter Set 2 Low Pass Freq", "100"}}, sine(100), 0.707f},
        {"Filter Set 2",
         "Fil 2 Input",
         nullptr,
         {{"Filter Set 2 High Pass Freq", "200"}, {"Filter Set 2 Slope", "24"}},
         sine(100),
         0.0624f},
        {"Saturator 2",
         "Sat 2 Input",
         nullptr,
         {{"Saturator 2 Drive", "0"}, {"Saturator 2 Transfer Function", "DivAbs"}},
         half,
         0.417f},
        {"Crossover 2 Output 1", "Crs 2 Input", nullptr, {{"Crossover 2 Frequency", "200"}}, sine(100), 16.0f / 17},
        {"Crossover 2 Output 2", "Crs 2 Input", nullptr, {{"Crossover 2 Frequency", "200"}}, sine(100), 1.0f / 17},
        {"Crossover 2 Output 1",
         "Crs 2 Input",
         nullptr,
         {{"Crossover 2 Frequency", "100"}, {"Crossover 2 Processing Mode", "Subtract"}},
         sine(100),
         1.5f},
        {"Detector 2",
         "Det 2 Input",
         nullptr,
         {{"Detector 2 Domain", "dB"}, {"Detector 2 Threshold", "-20"}, {"Detector 2 Ratio", "2"}},
         sine(100),
         10},
        {"Detector 2",
         "Det 2 Input",
         nullptr,
         {{"Detector 2 Domain", "dB"},
          {"Detector 2 Threshold", "-20"},
          {"Detector 2 Ratio", "2"},
          {"Detector 2 Mode", "RMS"},
          {"Detector 2 RMS Window", "50"}},
         sine(100),
         8.495f},
        {"Converter 2", "Cvr 2 Input", nullptr, {{"Converter 2 Conversion", "Ampl GC to dB"}}, half, 6.021f},
        {"AveragingFilter 2",
         "Avg 2 Input",
         nullptr,
         {{"AveragingFilter 2 Window Size", "2.07"}, {"AveragingFilter 2 Power", "2"}},
         pulses,
         0.1f},
        {"Convolver 2",
         "Cvl 2 Input",
         nullptr,
         {{"Convolver 2 Window Size", "0.19"}, {"Convolver 2 Smoothing", "0"}},
         pulses,
         0.1f},
        {"Capacitor 2", "Cap 2 Input", nullptr, {{"Capacitor 2 Attack", "200"}}, half, 0.45f},
        {"TransferCurve 2",
         "TrC 2 Input",
         nullptr,
         {{"Transfer Curve 2 Function", "Power"}, {"Transfer Curve 2 Strength", "0.2"}},
         half,
         0.0625f},
        {"Mixer 2", "Mix 2 Input 1", "Mix 2 Input 2", {{"Mixer 2 Mix", "0.5"}}, half, 3.125f},
        {"Operator 2", "Opr 2 Input 1", "Opr 2 Input 2", {{"Operator 2 Operation", "Divide"}}, half, 0.125f},
        {"VCA 2", "VCA 2 Input", "VCA 2 Gain Change", {{"Constant 1", "0.25"}}, half, 0.375f},
        {"VCA 2", "VCA 2 Input", "VCA 2 Gain Change", {{"VCA 2 Domain", "dB"}}, half, 0.792f},
        {"VCA 2", "VCA 2 Input", "VCA 2 Gain Change", {{"VCA 2 Domain", "Amplitude Inverse"}}, half, 2},
    };
    for (const Case& test : cases) {
        // A new rig for each case, so that no connection or setting carries over.
        EngineRig rig{fullLayout()};
        // Comes before the settings of the case, which may replace it, as the first VCA case does.
        // With 4 as second input, the mixer at 0.5 gives 0.25 * 0.5 + 0.75 * 4 = 3.125 and the
        // division 0.5 / 4 = 0.125.
        rig.set("Constant 1", "4");
        rig.connect("Audio Input", test.input);
        rig.connect(test.source, "Output");
        if (test.secondInput != nullptr)
            rig.connect("Constant 1", test.secondInput);
        // The VCA's domain decides what a gain change means: 0.25 as amplitude takes a quarter
        // away (0.375), 4 in dB raises the input by 4 dB (0.792), and 4 as amplitude inverse
        // multiplies it (2).
        for (const auto& [name, text] : test.settings)
            rig.set(name, text);
        EXPECT_NEAR(settledPeak(rig.run(test.signal)), test.peak, 2e-3f) << "case " << &test - cases;
    }
}

TEST(Engine, DelaysAudioAndGainSoThatTheGainActsEarly) {
    struct Case {
        const char* stages;
        const char* lookAheadMs;
        const char* convolvers;
        // Delays in samples at 44.1 kHz. A look-ahead of 5 ms is 220 samples, by which the gain
        // comes earlier than the audio: 444 - 220 = 224. A convolver in the gain path delays the
        // audio by another 256 and leaves the gain path's own figure alone. With no stages,
        // neither is delayed.
        long audioDelay;
        long gainDelay;
    };
    for (const auto& [stages, lookAheadMs, convolvers, audioDelay, gainDelay] : {
             Case{"0", "5", "1", 0, 0},
             {"1", "0", "0", 444, 444},
             {"1", "5", "0", 444, 224},
             {"1", "5", "1", 700, 224},
         }) {
        EngineRig rig{fullLayout()};
        rig.set("Num Active VCAs", "1");
        rig.engine.applyQueuedParameterChanges();
        rig.host.setSampleRate(44100);
        rig.connect("Audio Input", "VCA 1 Input");
        rig.connect("Trigger Input", "VCA 1 Gain Change");
        rig.connect("VCA 1", "Output");
        // In this domain the output is audio times trigger, so with one of them held at 1 the
        // output shows the delay of the other.
        rig.set("VCA 1 Domain", "Amplitude Inverse");
        rig.set("VCA 1 Look-ahead", lookAheadMs);
        rig.set("VCA 1 Num Convolvers In Gain Path", convolvers);
        rig.set("Num Look-ahead Stages", stages);
        rig.engine.applyQueuedParameterChanges();
        wave::Input trigger{rig.environment};
        rig.channel->setTriggerInput(trigger);

        const Signal step = steps({0, 1}, 1000);
        const Signal ones(step.size(), 1.0f);
        const auto delayOfStep = [&](const Signal& audio, const Signal& gain) {
            // Clears what the delays still hold from the last measurement, which could otherwise
            // be taken for the step.
            rig.environment.reset();
            const Signal out = render(*rig.channel, {{rig.input, audio}, {trigger, gain}});
            // The step sits at sample 1000, so the first full sample less 1000 is the delay. If
            // none is found, the result is 1000, which matches no case.
            return std::ranges::find(out, 1.0f) - out.begin() - 1000;
        };
        // The delays follow a change of rate, after which they have stood still.
        rig.host.setSampleRate(96000);
        static_cast<void>(delayOfStep(ones, step));
        rig.host.setSampleRate(44100);
        EXPECT_EQ(delayOfStep(step, ones), audioDelay);
        EXPECT_EQ(delayOfStep(ones, step), gainDelay);
    }
}

TEST(Engine, DelayModuleDelays) {
    EngineRig rig{fullLayout()};
    rig.connect("Audio Input", "Dly 2 Input");
    rig.connect("Delay 2", "Output");
    rig.set("Delay 2", "10.01");
    const Signal out = rig.run(Signal(1000, 1.0f));
    // 10.01 ms are 480.48 samples at 48 kHz, and the fraction is dropped.
    EXPECT_EQ(std::ranges::find(out, 1.0f) - out.begin(), 480);
}

// The constant also feeds the first filter set, so soloing the wrong one would still give 3 and
// not 0.5.
TEST(Engine, SoloedFiltersTakeThePlaceOfTheOutput) {
    EngineRig rig;
    rig.set("Constant 1", "3");
    rig.connect("Constant 1", "Output");
    rig.connect("Constant 1", "Fil 1 Input");
    rig.connect("Audio Input", "Fil 2 Input");
    const Signal half(4800, 0.5f);
    EXPECT_EQ(rig.run(half).back(), 3.0f);
    rig.set("Filter Set 2 Solo", "On");
    EXPECT_EQ(rig.run(half).back(), 0.5f);
    rig.set("Filter Set 2 Solo", "Off");
    EXPECT_EQ(rig.run(half).back(), 3.0f);
}

TEST(Engine, LinksChannelsAndOutlivesOneOfThem) {
    EngineRig rig;
    wave::Input rightInput{rig.environment};
    // Held by pointer so that it can be destroyed halfway through, while its input, declared
    // earlier, lives on.
    auto right = std::make_unique<DynamicsEngine::Processor>(rig.engine, 1);
    right->input = &rightInput;
    rig.connect("Audio Input", "Det 1 Input");
    rig.connect("Detector 1", "Output");
    rig.set("Detector 1 Threshold", "-40");
    rig.set("Detector 1 Ratio", "100");

    // A limiter's output is the share of the level that lies above the threshold of 0.01.
    const auto levelHeardOnTheLeft = [&](const char* link) {
        rig.set("Detector 1 Stereo Link", link);
        rig.engine.resetParametersFromValues();
        const Signal out = render(*rig.channel, {{rig.input, Signal(9600, 0.1f)}, {rightInput, Signal(9600, -0.5f)}});
        // Solves output = 1 - 0.01 / level for the level: an output of 0.98 means 0.5. The link
        // moves the left level from its own 0.1 towards the louder channel's 0.5, halfway being
        // 0.3. The right input is negative, so its magnitude must count.
        return 0.01f / (1 - out.back());
    };
    EXPECT_NEAR(levelHeardOnTheLeft("100"), 0.5f, 1e-4f);
    EXPECT_NEAR(levelHeardOnTheLeft("50"), 0.3f, 1e-4f);
    EXPECT_NEAR(levelHeardOnTheLeft("0"), 0.1f, 1e-4f);
    // With the other channel gone, even a full link leaves the left one with its own level.
    right.reset();
    EXPECT_NEAR(levelHeardOnTheLeft("100"), 0.1f, 1e-4f);
}

TEST(Engine, AFollowerHearsItsOwnGainAgainOnceItLetsGo) {
    EngineRig rig;
    wave::Input rightInput{rig.environment};
    DynamicsEngine::Processor right{rig.engine, 1};
    right.input = &rightInput;
    rig.set("Num Active VCAs", "1");
    rig.set("VCA 1 Domain", "Amplitude Inverse");
    rig.connect("Audio Input", "VCA 1 Input");
    rig.connect("Audio Input", "VCA 1 Gain Change");
    rig.connect("VCA 1", "Output");
    rig.engine.applyQueuedParameterChanges();

    // Between blocks, and with nothing else changing: the right channel squares its input, or takes the left's gain.
    const auto rightOutput = [&] {
        return render(right, {{rig.input, Signal(300, 0.5f)}, {rightInput, Signal(300, 0.25f)}}).back();
    };
    // On its own, the right channel gives 0.25 * 0.25; following the left, 0.25 * 0.5. Both
    // products are exact in binary, so equality can be asked for.
    EXPECT_EQ(rightOutput(), 0.0625f);
    right.followGainOf(rig.channel.get(), 0);
    EXPECT_EQ(rightOutput(), 0.125f);
    right.followGainOf(nullptr, 0);
    EXPECT_EQ(rightOutput(), 0.0625f);
}

// A convolver that has already run at 44.1 kHz must, after the change to 96 kHz, respond like one
// that never ran at another rate.
TEST(Engine, ConvolversKeepTheirShapeThroughAChangeOfRate) {
    Signal impulse(6000);
    // Sample 3000 is the first of the half that settledPeak looks at, so the whole response
    // counts.
    impulse[3000] = 1;
    const auto response = [&](float firstRate) {
        EngineRig rig{fullLayout()};
        rig.host.setSampleRate(firstRate);
        rig.connect("Audio Input", "Cvl 1 Input");
        rig.connect("Convolver 1", "Output");
        rig.set("Convolver 1 Window Size", "10");
        rig.set("Convolver 1 Shape", "Sine");
        rig.run(impulse);
        rig.host.setSampleRate(96000);
        rig.environment.reset();
        return rig.run(impulse);
    };
    const Signal expected = response(96000);
    // 10 ms at 96 kHz make a window of 961 samples. A squared sine of that length sums to 481, so
    // scaled to a sum of one it peaks at 1 / 481 = 2 / 962.
    EXPECT_NEAR(settledPeak(expected), 2.0f / 962, 1e-5f);
    EXPECT_LT(largestDifference(response(44100), expected), 1e-6f);
}

TEST(Engine, AnnouncesItsCountsAtOnceButAppliesThemWithTheQueue) {
    struct Listener {
        void changed() { ++count; }
        int count = 0;
    } listener;
    EngineRig rig;
    rig.engine.changeEvent.addHandler(&listener, &Listener::changed);
    rig.set("Main Threshold", "-3");
    rig.set("Num Look-ahead Stages", "2");
    // Only the count is announced; the threshold set before it raises no event.
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(rig.channel->vca(0).lookAheadStages.get(), 0);
    rig.engine.applyQueuedParameterChanges();
    EXPECT_EQ(rig.channel->vca(0).lookAheadStages.get(), 2);
    rig.environment.setFactor(2);
    // One more event for the new factor. Applying the queue in between has not announced the count
    // a second time.
    EXPECT_EQ(listener.count, 2);
}

TEST(Engine, LosesNoValueWhenItsQueueOverflows) {
    EngineRig rig;
    AbstractPluginParameter& constant = rig["Constant 1"];
    // Nothing empties the queue during the loop. Alternating between 0 and 1 makes each call after
    // the first a real change, and the 7 set afterwards must still be the value that is heard.
    for (int change = 0; change < 20000; ++change)
        constant.setValue(static_cast<float>(change % 2), ChangeFlags::none);
    rig.set("Constant 1", "7");
    rig.connect("Constant 1", "Output");
    EXPECT_EQ(rig.run(Signal(8)).back(), 7.0f);
}

// A main value's source carries its target. A slot that feeds a module's output back into the main value that the
// module reads closes a cycle, and is held off; one from a module that does not read it is in effect.
TEST(Engine, HoldsOffASlotThatFeedsAMainValueBackIntoItself) {
    for (const auto& [source, inEffect] : {std::pair{"Constant 1", true}, {"Capacitor 1", false}}) {
        SCOPED_TRACE(source);
        EngineRig rig;
        rig.connect("Main Release", "Cap 1 Release");
        rig.connect(source, "Main Release");
        rig.engine.applyQueuedParameterChanges();
        // Slots count from zero, so this is the second connection. Constant 1 does not read Main
        // Release; Capacitor 1 does, through the first slot.
        EXPECT_EQ(rig.matrix->getSlot(1).getState() != ModulationMatrix::Slot::State::inactive, inEffect);
    }
}

} // namespace
