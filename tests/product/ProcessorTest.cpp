#include "core/resources/Resources.h"
#include "dsp/kernels/WideVectors.h"
#include "dsp/metering/LevelSource.h"
#include "tests/product/GateRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

constexpr const char* styles[] = {"Classic", "Clean", "Vocal", "Guitar", "Upward", "Ducking"};

void sendMidi(NoctaProcessor& gate, std::uint8_t status, std::uint8_t key, std::uint8_t value) {
    MidiEvent event;
    event.status = status;
    event.key = key;
    event.value = value;
    gate.queueMidiEvent(event);
}

/// Bursts that open the gate, over hiss that closes it.
Signal bursts(int frames) {
    std::minstd_rand random(1);
    Signal signal(frames);
    for (int i = 0; i < frames; ++i) {
        const float noise = static_cast<float>(random() % 2001) / 1000 - 1;
        signal[i] = noise * (0.001f + 0.8f * std::exp(static_cast<float>(-(i % 9000)) / 600));
    }
    return signal;
}

TEST(Styles, SettleAtTheirGains) {
    struct Case {
        const char* style;
        float inputDb;
        float gainDb;
    };
    GateRig rig;
    for (const auto [style, inputDb, gainDb] : {Case{"Classic", -60, -30},
                                                {"Vocal", -60, -30},
                                                {"Guitar", -60, -30},
                                                {"Clean", -60, -29.65f},
                                                {"Classic", -20, -6},
                                                {"Clean", -20, -9.6f},
                                                {"Guitar", -20, -14},
                                                {"Classic", -6, 0},
                                                {"Upward", -2, 2},
                                                {"Ducking", -16, -14}}) {
        SCOPED_TRACE(testing::Message() << style << " at " << inputDb << " dB");
        setByText(rig.gate.style, style);
        rig.gate.reset();
        EXPECT_NEAR(rig.finalPeakDb(rig.render(rig.steady(inputDb, 0.5))) - inputDb, gainDb, 0.1);
        EXPECT_NEAR(rig.gate.getGainReductionDb(), std::max(-gainDb, 0.0f), 0.1);
    }
}

TEST(Styles, StartWhereSilenceWouldHaveLeftThem) {
    struct Case {
        const char* style;
        const char* ratio;
        float gainDb;
    };
    GateRig rig;
    for (const auto [style, ratio, gainDb] : {Case{"Classic", "8", -30},
                                              {"Clean", "8", -29.65f},
                                              {"Clean", "1", 0},
                                              {"Vocal", "8", -30},
                                              {"Guitar", "8", -30},
                                              {"Upward", "8", 0},
                                              {"Ducking", "8", 0}}) {
        SCOPED_TRACE(testing::Message() << style << " at " << ratio << ":1");
        setByText(rig.gate.style, style);
        setByText(rig.gate.ratio, ratio);
        rig.gate.reset();
        const Signal output = rig.render(rig.steady(-70, 0.1));
        for (const int frame : {rig.gate.getLatency() + 8, rig.frames(0.05)})
            EXPECT_NEAR(decibels(output[frame]) + 70, gainDb, 0.2) << "at frame " << frame;
    }
}

TEST(Styles, KeepTheControlsAndNothingOfTheStyleBefore) {
    const Signal input = bursts(12000);
    GateRig used;
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        GateRig fresh;
        for (GateRig* rig : {&fresh, &used}) {
            setByText(rig->gate.threshold, "-30 dB");
            setByText(rig->gate.upwardThreshold, "-20 dB");
            setByText(rig->gate.lookahead, "3 ms");
        }
        setByText(used.gate.style, style == styles[2] ? "Upward" : "Vocal");
        used.render(input);
        setByText(fresh.gate.style, style);
        setByText(used.gate.style, style);
        EXPECT_EQ(fresh.render(input), used.render(input));
    }
}

TEST(Styles, StartClosedWhileOnlyTheRightChannelIsHeard) {
    GateRig rig;
    setByText(rig.gate.expertMode, "On");
    setByText(rig.gate.wetPan, "1");
    const Signal hiss = rig.steady(-70, 0.03);
    for (const char* style : {"Classic", "Vocal", "Guitar", "Clean"}) {
        setByText(rig.gate.style, style);
        const Signal right = rig.render({hiss, hiss})[1];
        EXPECT_NEAR(decibels(std::ranges::max(right)) + 70, -30, 0.5) << style;
    }
}

TEST(Styles, AnUnreadableOneIsReported) {
    const ScopedResource damaged("algo3", "ODyn");
    EXPECT_THROW(NoctaProcessor{2}, std::runtime_error);
}

TEST(Latency, WetAndDryPeakWhereReported) {
    struct Case {
        float rate;
        const char* oversampling;
        const char* lookahead;
        int latency;
    };
    GateRig rig{44100};
    for (const auto [rate, oversampling, lookahead, latency] : {Case{44100, "Off", "Disabled", 0},
                                                                {44100, "2x", "Disabled", 62},
                                                                {44100, "Off", "Enabled", 444},
                                                                {44100, "2x", "Enabled", 504},
                                                                {44100, "4x", "Enabled", 509},
                                                                {48000, "Off", "Enabled", 480},
                                                                {48000, "2x", "Enabled", 514},
                                                                {48000, "4x", "Enabled", 520}}) {
        for (const bool dry : {false, true}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz " << oversampling << (dry ? " dry" : " wet"));
            rig.gate.setSampleRate(rate);
            setByText(rig.gate.oversampling, oversampling);
            setByText(rig.gate.lookaheadEnabled, lookahead);
            setByText(rig.gate.range, "0");
            setByText(rig.gate.expertMode, "On");
            rig.gate.wetLevel.setValue(dry ? -1.0f : 0.0f, ChangeFlags::fromHost);
            rig.gate.dryLevel.setValue(dry ? 0.0f : -1.0f, ChangeFlags::fromHost);
            EXPECT_EQ(rig.gate.getLatency(), latency);
            rig.gate.reset();

            Signal impulse(1024);
            impulse[100] = 1;
            const Signal output = rig.render(impulse);
            EXPECT_EQ(std::ranges::max_element(output) - output.begin(), 100 + latency);
            EXPECT_GT(output[100 + latency], 0.9f);
        }
    }
}

TEST(Lookahead, OpensTheGateBeforeTheSoundArrives) {
    for (const bool ahead : {false, true}) {
        GateRig rig;
        setByText(rig.gate.lookahead, ahead ? "5 ms" : "0 ms");
        Signal input = rig.steady(-60, 0.2);
        std::fill(input.begin() + 4800, input.end(), 0.5f);
        const float justBefore = rig.render(input)[4800 + rig.gate.getLatency() - 10];
        EXPECT_NEAR(decibels(justBefore) + 60, ahead ? 0 : -30, 0.5);
    }
}

TEST(SideChain, ActsInExpertModeOnly) {
    struct Case {
        const char* expertMode;
        const char* highPass;
        const char* audition;
        float outputDb;
    };
    // A quiet tone, with a loud low one on the side chain.
    for (const int numChannels : {1, 2}) {
        GateRig rig{48000, numChannels};
        for (const auto [expertMode, highPass, audition, outputDb] : {Case{"On", "5 Hz", "Off", -40},
                                                                      {"On", "2 kHz", "Off", -70},
                                                                      {"On", "5 Hz", "On", -6},
                                                                      {"Off", "5 Hz", "On", -70}}) {
            SCOPED_TRACE(testing::Message() << numChannels << " " << expertMode << " " << highPass << " " << audition);
            setByText(rig.gate.sideChainInputSignal, "Side chain input");
            setByText(rig.gate.expertMode, expertMode);
            setByText(rig.gate.highPassFrequency, highPass);
            setByText(rig.gate.auditionSideChain, audition);
            rig.gate.reset();
            EXPECT_NEAR(rig.finalPeakDb(rig.render(rig.sine(1000, -40, 0.2), rig.sine(100, -6, 0.2))), outputDb, 0.1);
        }
    }
}

TEST(SideChain, LeavingExpertModeFadesTheDetectionBackToTheInput) {
    // With the filters open, leaving expert mode and leaving the external side chain both fade the detection from
    // the loud side chain to the quiet input over 20 ms, so the gate closes alike.
    for (const char* oversampling : {"Off", "2x"}) {
        std::array<Signal, 2> outputs;
        for (const bool leaveExpertMode : {false, true}) {
            GateRig rig{48000, 1};
            setByText(rig.gate.oversampling, oversampling);
            setByText(rig.gate.release, "10 ms");
            setByText(rig.gate.expertMode, "On");
            setByText(rig.gate.sideChainInputSignal, "Side chain input");
            rig.render(rig.steady(-60, 0.2), rig.steady(-6, 0.2));
            if (leaveExpertMode)
                setByText(rig.gate.expertMode, "Off");
            else
                setByText(rig.gate.sideChainInputSignal, "Normal input");
            outputs[leaveExpertMode] = rig.render(rig.steady(-60, 0.1), rig.steady(-6, 0.1));
        }
        for (std::size_t i = 0; i < outputs[0].size(); ++i)
            ASSERT_NEAR(decibels(outputs[1][i]), decibels(outputs[0][i]), 0.01) << oversampling << " at frame " << i;
    }
}

TEST(SideChain, AHiddenAuditionSwitchLeavesTheThresholdAlone) {
    GateRig rig{48000, 1};
    setByText(rig.gate.auditionSideChain, "On");
    EXPECT_NEAR(rig.finalPeakDb(rig.render(rig.steady(-16, 0.2))), -16, 0.01);
}

TEST(SideChain, AuditionChangesWhatIsHeardButNotWhatIsDetected) {
    // In stereo the right side chain is silent, and the audition blends the two, 6 dB below the left one. The
    // detection hears the louder, and in mono the side chain as it is.
    for (const int numChannels : {1, 2}) {
        GateRig rig{48000, numChannels};
        setByText(rig.gate.expertMode, "On");
        const auto levelOf = [&](NoctaParameters::LevelSourceId id) -> LevelSource& {
            const int index = rig.gate.getFeatures().displaySourceCounts.levelIndex(0, static_cast<int>(id));
            return *rig.gate.getLevelSources()[static_cast<std::size_t>(index)];
        };
        LevelSource& heard = levelOf(NoctaParameters::LevelSourceId::output);
        LevelSource& detected = levelOf(NoctaParameters::LevelSourceId::detection);
        const float auditionDb = numChannels == 2 ? decibels(amplitude(-17) / 2) : -17.0f;
        for (const auto& [audition, heardDb] : {std::pair{"Off", -17.0f}, {"On", auditionDb}, {"Off", -17.0f}}) {
            SCOPED_TRACE(testing::Message() << numChannels << " channels, audition " << audition);
            setByText(rig.gate.auditionSideChain, audition);
            rig.render({rig.steady(-17, 0.3), rig.steady(-90, 0.3)});
            for (LevelSource* source : {&heard, &detected})
                static_cast<void>(source->level(LevelSource::fastPeak)); // past the switch's fade
            rig.render({rig.steady(-17, 0.3), rig.steady(-90, 0.3)});    // past the hold too
            EXPECT_NEAR(detected.level(LevelSource::fastPeak), -17, 0.05);
            EXPECT_NEAR(heard.level(LevelSource::fastPeak), heardDb, 0.05);
        }
    }
}

TEST(Stereo, ChannelsAreLinkedUntilTheMixPartsThem) {
    // Parting them later ends a stretch in which both channels shared one detection.
    struct Case {
        bool partedFirst, partedLater;
    };
    for (const auto [partedFirst, partedLater] : {Case{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << "parted first " << partedFirst << ", later " << partedLater);
        GateRig rig;
        setByText(rig.gate.expertMode, "On");
        setByText(rig.gate.rightSideChainMix, partedFirst ? "1" : "0");
        rig.render({rig.steady(-6, 0.1), rig.steady(-50, 0.1)});
        if (partedLater)
            setByText(rig.gate.rightSideChainMix, "1");
        const auto [left, right] = rig.render({rig.steady(-6, 1), rig.steady(-50, 1)});
        EXPECT_NEAR(rig.finalPeakDb(left), -6, 0.01);
        EXPECT_NEAR(rig.finalPeakDb(right), partedFirst || partedLater ? -80 : -50, 0.1);
    }
}

TEST(Stereo, TheRightMixGlidesAlsoWhileBothChannelsHearTheSame) {
    // A right level a hair below the left one keeps the two detection paths apart, and is all that differs.
    std::array<Signal, 2> heard;
    for (const bool apart : {false, true}) {
        GateRig rig;
        setByText(rig.gate.expertMode, "On");
        setByText(rig.gate.rightSideChainLevel, apart ? "-0.001 dB" : "0 dB");
        rig.render({rig.steady(-6, 0.1), rig.steady(-50, 0.1)});
        setByText(rig.gate.rightSideChainMix, "1");
        heard[apart] = rig.render({rig.steady(-6, 0.2), rig.steady(-50, 0.2)})[1];
    }
    float widest = 0;
    for (std::size_t i = 0; i < heard[0].size(); ++i)
        widest = std::max(widest, std::abs(decibels(heard[0][i]) - decibels(heard[1][i])));
    EXPECT_LT(widest, 0.01f);
}

TEST(Stereo, MidSideGatesTheSidesOnTheirOwn) {
    GateRig rig;
    setByText(rig.gate.expertMode, "On");
    setByText(rig.gate.channelMode, "Mid/Side");
    setByText(rig.gate.rightSideChainMix, "1");
    const auto [left, right] = rig.render({Signal(4800, 0.49f), Signal(4800, 0.51f)});
    EXPECT_NEAR((right.back() + left.back()) / 2, 0.5, 1e-4);
    EXPECT_NEAR(decibels((right.back() - left.back()) / 2), -40 - 30, 0.1);
    EXPECT_EQ(rig.gate.rightSideChainLevel.getName(), "Side level");
}

TEST(Stereo, LevelsAndPansScaleTheChannels) {
    GateRig rig;
    setByText(rig.gate.inputLevel, "+20 dB");
    setByText(rig.gate.outputLevel, "-6 dB");
    setByText(rig.gate.outputPan, "0.5");
    const auto [left, right] = rig.render({rig.steady(-30, 0.1), rig.steady(-30, 0.1)});
    EXPECT_NEAR(rig.finalPeakDb(right), -16, 0.01);
    EXPECT_NEAR(rig.finalPeakDb(left), -22.02, 0.01);
}

TEST(Midi, TheGateIsOpenWhileAnyNoteIsHeld) {
    GateRig rig;
    const auto gainDb = [&] { return rig.finalPeakDb(rig.render(rig.steady(-60, 2))) + 60; };
    sendMidi(rig.gate, 0x90, 60, 100);
    sendMidi(rig.gate, 0x90, 64, 100);
    sendMidi(rig.gate, 0x90, 67, 100);
    sendMidi(rig.gate, 0x80, 60, 0);
    EXPECT_NEAR(gainDb(), 0, 0.1);
    setByText(rig.gate.midiInputState, "Disabled");
    EXPECT_NEAR(gainDb(), -30, 0.1);
}

TEST(Processing, DoesNotDependOnHowBlocksAreCut) {
    const Signal input = bursts(12000);
    GateRig whole, cut;
    cut.blockFrames = 37;
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        setByText(whole.gate.style, style);
        setByText(cut.gate.style, style);
        const Signal expected = whole.render(input), actual = cut.render(input);
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(actual[i], expected[i], 1e-3 * std::abs(expected[i])) << "at frame " << i;
    }
}

TEST(Processing, SoundsTheSameOnAProcessorWithoutAvx) {
#ifdef NOCTA_WIDE_VECTORS
    if (!hasWideVectors)
        GTEST_SKIP() << "this processor has no AVX, so only the four-lane code runs";
    // At 4x, the converters' filters and the envelopes' moving times have eight-lane forms.
    const Signal input = bursts(6000);
    GateRig wide, narrow;
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        for (GateRig* rig : {&wide, &narrow}) {
            setByText(rig->gate.style, style);
            setByText(rig->gate.oversampling, "4x");
        }
        const Signal expected = wide.render(input);
        hasWideVectors = false;
        const Signal actual = narrow.render(input);
        hasWideVectors = true;
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(expected[i]))
                << "at frame " << i;
    }
#else
    GTEST_SKIP() << "no processor of this kind has AVX";
#endif
}

TEST(Processing, RecoversFromNaNAndInfinity) {
    GateRig clean, poisoned;
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        for (GateRig* rig : {&clean, &poisoned}) {
            setByText(rig->gate.style, style);
            setByText(rig->gate.oversampling, "2x");
            setByText(rig->gate.expertMode, "On");
            setByText(rig->gate.highPassFrequency, "50 Hz");
        }
        poisoned.render(Signal{0.1f, NAN, 0.1f, INFINITY, -INFINITY, 0.1f});
        const Signal tone = clean.sine(1000, -10, 0.3);
        EXPECT_NEAR(poisoned.finalPeakDb(poisoned.render(tone)), clean.finalPeakDb(clean.render(tone)), 1);
    }
}

TEST(Processing, APathThatRestedForgetsWhatItLastHeard) {
    // While the side chain is auditioned, the gate's path is not computed. Its converters last heard infinity, and
    // must not hand that on when the path is heard again, however long the clean sound since.
    for (const char* factor : {"2x", "4x"}) {
        SCOPED_TRACE(factor);
        GateRig rig;
        setByText(rig.gate.oversampling, factor);
        setByText(rig.gate.expertMode, "On");
        rig.render(Signal(rig.frames(0.1), INFINITY));
        setByText(rig.gate.auditionSideChain, "On");
        rig.render(Signal(rig.frames(0.1), INFINITY)); // past the routers' fade
        rig.render(rig.sine(1000, -10, 0.5));
        setByText(rig.gate.auditionSideChain, "Off");
        const Signal resumed = rig.render(rig.sine(1000, -10, 0.2));
        EXPECT_TRUE(std::ranges::all_of(resumed, [](float x) { return std::isfinite(x); }));
    }
}

TEST(Processing, AllocatesNothingWhileEveryParameterIsAutomated) {
    GateRig rig;
    std::minstd_rand random(7);
    const Signal input = bursts(300);
    Signal left(input.size()), right(input.size());
    const float* inputs[] = {input.data(), input.data(), input.data(), input.data()};
    float* outputs[] = {left.data(), right.data()};

    const AllocationCounter allocations;
    for (int block = 0; block < 600; ++block) {
        for (AbstractPluginParameter* parameter : rig.gate.getParameters()) {
            if (random() % 8 == 0)
                parameter->setValue(parameter->denormalize(static_cast<float>(random() % 11) / 10),
                                    ChangeFlags::fromHost);
        }
        rig.gate.process(inputs, outputs, static_cast<int>(random() % input.size()));
        ASSERT_TRUE(std::ranges::all_of(left, [](float x) { return std::isfinite(x); }));
    }
    EXPECT_EQ(allocations.count(), 0);
}

} // namespace
