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

/// The largest second difference in [from, to): a click stands out from the curvature of the tone around it.
float largestCurvature(const Signal& signal, std::size_t from, std::size_t to) {
    float largest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i + 1 < std::min(to, signal.size()); ++i)
        largest = std::max(largest, std::abs(signal[i + 1] - 2 * signal[i] + signal[i - 1]));
    return largest;
}

/// The peaks of each stretch of `window` frames in [from, to), in dB.
std::vector<float> peaksDb(const Signal& signal, std::size_t from, std::size_t to, std::size_t window) {
    std::vector<float> peaks;
    for (std::size_t start = from; start + window <= to; start += window / 4) {
        float peak = 0;
        for (std::size_t i = start; i < start + window; ++i)
            peak = std::max(peak, std::abs(signal[i]));
        peaks.push_back(decibels(peak));
    }
    return peaks;
}

/// The longest run of exact zeros, and where it ends.
struct Silence {
    std::size_t length = 0;
    std::size_t end = 0;
};

Silence findLongestSilence(const Signal& signal) {
    Silence longest;
    for (std::size_t i = 0, run = 0; i < signal.size(); ++i) {
        run = signal[i] == 0.0f ? run + 1 : 0;
        if (run > longest.length)
            longest = {run, i + 1};
    }
    return longest;
}

std::size_t longestSilence(const Signal& signal) {
    return findLongestSilence(signal).length;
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
    // A style chosen in a pause starts as a fresh one would. Only the slowest envelopes lie apart, by less than
    // -40 dB: they start from what they hear instead of where silence would leave them, as an instance that has played
    // differs from a fresh one for as long as their release lasts.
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
        const Signal pause(used.frames(0.1), 0.0f);
        used.render(pause);
        setByText(used.gate.style, style);
        used.render(pause);
        setByText(fresh.gate.style, style);
        fresh.render(pause);
        fresh.render(pause);
        const Signal expected = fresh.render(input), actual = used.render(input);
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR(actual[i], expected[i], 0.01) << "at frame " << i;
    }
}

TEST(Styles, AHeldToneKeepsItsLevelThroughAChange) {
    // Each change is heard in a stretch of its own, from one period before it to the next change: the level stays
    // between the two styles' levels, give or take 1 dB, and moves from one to the other without a click or a hole.
    // At -12 dB Ducking turns the tone down by 30 dB and every other style passes it; at -20 dB Classic and Guitar
    // close too. The stretches differ by a quarter of the tone's period in turn, so that the changes fall all over it.
    // Blocks shorter than half the tone's period, and a first block of one frame, may begin each change at a trough of
    // the tone, from which a long attack would take its time to rise. Into or out of Upward the peak hold forgets its
    // boosts or levels and hears the tone anew, and the new gain may dip until it has heard a peak; the old gain holds
    // meanwhile, and no change bends the tone more than twice as much as it bends itself.
    struct Case {
        float rate;
        int blockFrames;
        const char* lookahead;
        double toneDb;
        const char* attack = nullptr; ///< The default without one.
        int firstBlockFrames = 0;     ///< Of each stretch, when not a whole block.
    };
    constexpr double hz = 220, stretchSeconds = 0.06;
    std::vector<const char*> order;
    for (const char* from : styles)
        for (const char* to : styles)
            if (from != to)
                order.insert(order.end(), {from, to});

    for (const auto [rate, blockFrames, lookahead, toneDb, attack, firstBlockFrames] :
         {Case{44100, 32, "Enabled", -12},
          {48000, 256, "Enabled", -12},
          {48000, 37, "Disabled", -12},
          {96000, 32, "Enabled", -12},
          {44100, 256, "Enabled", -20},
          {96000, 32, "Disabled", -20},
          {96000, 31, "Disabled", -12, "50 ms"},
          {96000, 31, "Enabled", -12, "10 ms"},
          {96000, 32, "Disabled", -12, "0.1 ms"},
          {96000, 32, "Enabled", -20, "50 ms"},
          {44100, 32, "Disabled", -12, "50 ms", 1},
          {44100, 32, "Disabled", -12, "10 ms", 1},
          {44100, 32, "Enabled", -12, nullptr, 1}}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << blockFrames << " after " << firstBlockFrames
                                        << ", look-ahead " << lookahead << ", " << toneDb << " dB, attack "
                                        << (attack != nullptr ? attack : "default"));
        GateRig rig{rate};
        rig.blockFrames = blockFrames;
        setByText(rig.gate.lookaheadEnabled, lookahead);
        if (attack != nullptr)
            setByText(rig.gate.attack, attack);
        const auto period = static_cast<std::size_t>(rig.rate / hz);

        // One stretch before the first change, and one after the last to hear it out.
        std::vector<std::size_t> starts{0};
        for (std::size_t change = 0; change <= order.size() + 1; ++change)
            starts.push_back(starts.back() + static_cast<std::size_t>(rig.frames(stretchSeconds)) +
                             change % 4 * period / 4);
        const Signal tone = rig.sine(hz, toneDb, static_cast<double>(starts.back()) / rig.rate);
        GateRig::Stereo outputs;
        for (std::size_t change = 0; change + 1 < starts.size(); ++change) {
            if (change > 0 && change <= order.size())
                setByText(rig.gate.style, order[change - 1]);
            const auto first = static_cast<std::ptrdiff_t>(starts[change]),
                       last = static_cast<std::ptrdiff_t>(starts[change + 1]);
            const std::ptrdiff_t split = firstBlockFrames > 0 ? first + firstBlockFrames : first;
            for (const auto& [from, to] : {std::pair{first, split}, std::pair{split, last}}) {
                const Signal part(tone.begin() + from, tone.begin() + to);
                const GateRig::Stereo rendered = rig.render({part, part});
                for (std::size_t channel = 0; channel < 2; ++channel)
                    outputs[channel].insert(outputs[channel].end(), rendered[channel].begin(), rendered[channel].end());
            }
        }

        for (const Signal& output : outputs) {
            // The output's first stretch holds the gate's opening, which bends the tone far more than it does.
            const float toneCurvature = largestCurvature(tone, 0, tone.size());
            for (std::size_t change = 1; change < order.size(); ++change) {
                SCOPED_TRACE(testing::Message() << order[change - 1] << " to " << order[change]);
                const std::size_t latency = static_cast<std::size_t>(rig.gate.getLatency());
                const std::size_t at = starts[change + 1] + latency, end = starts[change + 2] + latency;
                const std::vector<float> before = peaksDb(output, at - 2 * period, at - period, period);
                const std::vector<float> after = peaksDb(output, end - 2 * period, end, period);
                const auto [lowest, highest] = std::minmax({before.back(), after.back()});
                for (const float peakDb : peaksDb(output, at - period, end - period, period)) {
                    ASSERT_GT(peakDb, lowest - 1);
                    ASSERT_LT(peakDb, highest + 1);
                }
                EXPECT_LT(largestCurvature(output, at - period, end), 2 * toneCurvature);
            }
            const auto heard = output.begin() + static_cast<std::ptrdiff_t>(starts[1]);
            EXPECT_LT(longestSilence(Signal(heard, output.end())), 2u);
        }
    }
}

TEST(Styles, AToneThatBothCloseOnStaysClosedThroughAChange) {
    // Vocal's filters last heard a loud high tone, long before they run again.
    const char* closing[] = {"Classic", "Clean", "Vocal", "Guitar"};
    for (const double toneDb : {-60.0, -30.0}) {
        GateRig rig;
        rig.blockFrames = 32;
        setByText(rig.gate.style, "Vocal");
        rig.render(rig.sine(3000, -6, 0.1));
        const Signal tone = rig.sine(220, toneDb, 0.1);
        setByText(rig.gate.style, closing[0]);
        rig.render(rig.sine(220, toneDb, 1));
        for (const char* from : closing) {
            for (const char* to : closing) {
                if (from == to)
                    continue;
                SCOPED_TRACE(testing::Message() << toneDb << " dB, " << from << " to " << to);
                setByText(rig.gate.style, from);
                rig.render(tone);
                setByText(rig.gate.style, to);
                EXPECT_LT(decibels(std::ranges::max(rig.render(tone))) - toneDb, -29);
            }
        }
    }
}

TEST(Styles, GoOnPlayingWhenEveryValueIsAppliedAgain) {
    // A host that automates a plug-in which it does not run fills the parameter queue, and then every value is
    // applied again; the style among them is the one that plays.
    const Signal input = bursts(12000);
    const Signal first(input.begin(), input.begin() + 7000), second(input.begin() + 7000, input.end());
    std::array<Signal, 2> outputs;
    for (const bool overflow : {false, true}) {
        GateRig rig;
        setByText(rig.gate.style, "Vocal");
        rig.render(first);
        for (std::uint32_t change = 0; overflow && change <= 2 * LockFreeQueue::parameterQueueNodes; ++change)
            rig.gate.showDisplay.setValue(change % 2 == 0 ? 0.0f : 1.0f, ChangeFlags::fromHost);
        outputs[overflow] = rig.render(second);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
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
            rig.gate.reset();
            EXPECT_EQ(rig.gate.getLatency(), latency);

            Signal impulse(1024);
            impulse[100] = 1;
            const Signal output = rig.render(impulse);
            EXPECT_EQ(std::ranges::max_element(output) - output.begin(), 100 + latency);
            EXPECT_GT(output[100 + latency], 0.9f);
        }
    }
}

TEST(Latency, AChangeFadesTheSoundOutAndInAndTheBypassedSoundPlaysOn) {
    // The new latency cannot keep the timing, so the processed sound fades out and back in over a few milliseconds.
    // Bypassed, the delayed input only glides to its new place.
    struct Case {
        const char* oversampling;
        const char* lookahead;
    };
    for (const bool bypassed : {false, true}) {
        for (const int blockFrames : {256, 37}) {
            for (const auto [oversampling, lookahead] :
                 {Case{"2x", "Enabled"}, {"4x", "Enabled"}, {"Off", "Disabled"}}) {
                SCOPED_TRACE(testing::Message() << (bypassed ? "bypassed, " : "") << "blocks of " << blockFrames << ", "
                                                << oversampling << ", look-ahead " << lookahead);
                GateRig rig;
                rig.blockFrames = blockFrames;
                setByText(rig.gate.bypass, bypassed ? "Bypassed" : "Not Bypassed");
                const Signal tone = rig.sine(220, -12, 0.3);
                const auto half = static_cast<std::ptrdiff_t>(tone.size() / 2);
                Signal output = rig.render(Signal(tone.begin(), tone.begin() + half));
                setByText(rig.gate.oversampling, oversampling);
                setByText(rig.gate.lookaheadEnabled, lookahead);
                const Signal after = rig.render(Signal(tone.begin() + half, tone.end()));
                output.insert(output.end(), after.begin(), after.end());

                const auto change = static_cast<std::size_t>(half);
                EXPECT_LT(largestCurvature(output, change, output.size()),
                          10 * largestCurvature(output, change / 2, change));
                EXPECT_NEAR(rig.finalPeakDb(output), -12, 0.1);
                if (bypassed) {
                    EXPECT_LT(longestSilence(Signal(output.begin() + half, output.end())), 2u);
                }
            }
        }
    }
}

/// The first `frames` of `signal`, and the rest.
std::pair<Signal, Signal> splitAt(const Signal& signal, std::size_t frames) {
    const auto at = signal.begin() + static_cast<std::ptrdiff_t>(frames);
    return {Signal(signal.begin(), at), Signal(at, signal.end())};
}

Signal joined(Signal first, const Signal& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(Latency, AChangeInSilenceTakesEffectAtOnce) {
    // Nothing is heard that could click, so a hit right after the change sounds as it does from an instance that had
    // the new setting all along.
    for (const int lead : {0, 96, 480}) {
        SCOPED_TRACE(testing::Message() << "the hit " << lead << " frames after the change");
        GateRig changed, steady;
        setByText(steady.gate.oversampling, "2x");
        for (GateRig* rig : {&changed, &steady})
            rig->render(Signal(static_cast<std::size_t>(rig->frames(1.0)), 0.0f));
        setByText(changed.gate.oversampling, "2x");
        const Signal hit = joined(Signal(static_cast<std::size_t>(lead), 0.0f), bursts(changed.frames(0.1)));
        const Signal heard = changed.render(hit), expected = steady.render(hit);
        EXPECT_NEAR(decibels(*std::ranges::max_element(heard)), decibels(*std::ranges::max_element(expected)), 0.1);
    }
}

TEST(Latency, ASettingTakenBackDuringTheFadeOutFadesBackIn) {
    // Nothing has changed yet, so the sound turns round where it stands, without waiting out a latency in silence.
    GateRig rig;
    rig.blockFrames = 32;
    const Signal tone = rig.sine(220, -12, 0.4);
    const std::size_t change = tone.size() / 2;
    const auto [before, rest] = splitAt(tone, change);
    const auto [fading, after] = splitAt(rest, 64);
    Signal output = rig.render(before);
    setByText(rig.gate.oversampling, "2x");
    output = joined(output, rig.render(fading));
    setByText(rig.gate.oversampling, "Off");
    output = joined(output, rig.render(after));
    const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
    for (const float peakDb : peaksDb(output, change, output.size(), period))
        ASSERT_GT(peakDb, -16);
    EXPECT_EQ(rig.gate.getLatency(), 480);
}

TEST(Latency, ChangesWhileBypassedGlideWithoutAClick) {
    // A second change during the glide of the first waits for it, instead of jumping back to where the first began.
    for (const int gap : {0, 32, 96, 160}) {
        SCOPED_TRACE(testing::Message() << "the second change " << gap << " frames after the first");
        GateRig rig;
        rig.blockFrames = 32;
        setByText(rig.gate.bypass, "Bypassed");
        const Signal tone = rig.sine(220, -12, 0.4);
        const std::size_t change = tone.size() / 2;
        const auto [before, rest] = splitAt(tone, change);
        const auto [between, after] = splitAt(rest, static_cast<std::size_t>(gap));
        Signal output = rig.render(before);
        setByText(rig.gate.lookaheadEnabled, "Disabled");
        output = joined(output, rig.render(between));
        if (gap > 0)
            setByText(rig.gate.lookaheadEnabled, "Enabled");
        output = joined(output, rig.render(after));
        EXPECT_LT(largestCurvature(output, change, output.size()), 10 * largestCurvature(output, change / 2, change));
    }
}

TEST(Latency, AChangeDuringTheFadeToBypassLeavesNoDip) {
    // The fade to the dry signal ends with the processed sound's fade-out, so the two add up to the held level.
    for (const bool oversampling : {false, true}) {
        SCOPED_TRACE(oversampling ? "oversampling" : "look-ahead");
        GateRig rig;
        const Signal tone = rig.sine(220, -12, 0.6);
        const std::size_t change = tone.size() / 2;
        const auto [before, rest] = splitAt(tone, change);
        const auto [fading, after] = splitAt(rest, static_cast<std::size_t>(rig.frames(0.002)));
        Signal output = rig.render(before);
        setByText(rig.gate.bypass, "Bypassed");
        output = joined(output, rig.render(fading));
        if (oversampling)
            setByText(rig.gate.oversampling, "2x");
        else
            setByText(rig.gate.lookaheadEnabled, "Disabled");
        output = joined(output, rig.render(after));
        const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
        for (const float peakDb : peaksDb(output, change, output.size(), period))
            ASSERT_GT(peakDb, -15);
    }
}

TEST(Latency, AChangeWhileTheBypassIsLiftedLeavesNoDip) {
    // The dry signal takes the processed sound's place again while that fades out, and the crossfade back starts over
    // once the new sound is whole. So does a bypass lifted while a change fades the sound out.
    for (const bool oversampling : {false, true}) {
        for (const int afterMs : {5, 10, 20, 30, 40, -2}) {
            SCOPED_TRACE(testing::Message() << (oversampling ? "oversampling " : "look-ahead ")
                                            << (afterMs < 0 ? "before the bypass is lifted" : "while it is lifted")
                                            << ", " << std::abs(afterMs) << " ms apart");
            GateRig rig;
            const Signal tone = rig.sine(220, -12, 1);
            std::size_t played = 0;
            const auto play = [&](double seconds) {
                const auto [part, rest] =
                    splitAt(Signal(tone.begin() + static_cast<std::ptrdiff_t>(played), tone.end()),
                            static_cast<std::size_t>(rig.frames(seconds)));
                played += part.size();
                return rig.render(part);
            };
            const auto change = [&] {
                if (oversampling)
                    setByText(rig.gate.oversampling, "2x");
                else
                    setByText(rig.gate.lookaheadEnabled, "Disabled");
            };

            play(0.2);
            setByText(rig.gate.bypass, "Bypassed");
            Signal output = play(afterMs < 0 ? 0.02 : 0.2);
            if (afterMs < 0)
                change();
            output = joined(output, play(std::abs(afterMs) * 0.001));
            setByText(rig.gate.bypass, "Not Bypassed");
            if (afterMs > 0) {
                output = joined(output, play(afterMs * 0.001));
                change();
            }
            output = joined(output, play(0.3));
            const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
            for (const float peakDb : peaksDb(output, 0, output.size(), period))
                ASSERT_GT(peakDb, -14);
        }
    }
}

TEST(Latency, AHeldToneIsBackAsSoonAsANewOversamplingHasFadedIn) {
    // A new rate starts the oversampled part from silence while the tone plays on. The tone must not enter it as one
    // that strikes just then, which Vocal would take for a consonant, and the envelopes must not travel from silence
    // to it, which takes as long as their attack.
    // In short blocks at a high rate, the block in which the tone is whole again ends before a peak of it has come.
    struct Case {
        std::size_t rig;
        const char* lookahead;
        int blockFrames;
    };
    constexpr double stretchSeconds = 0.1;
    constexpr double fadeInSeconds = 0.005; // after the silence that the new latency leaves
    constexpr const char* factors[] = {"2x", "4x", "Off"};
    std::array<GateRig, 2> rigs{GateRig{48000}, GateRig{96000}};
    for (const char* style : styles) {
        for (const char* attack : {"0.1 ms", "10 ms", "50 ms", "1000 ms"}) {
            for (const auto [index, lookahead, blockFrames] :
                 {Case{0, "Enabled", 256}, {0, "Disabled", 37}, {1, "Enabled", 31}}) {
                GateRig& rig = rigs[index];
                SCOPED_TRACE(testing::Message() << style << ", attack " << attack << ", look-ahead " << lookahead
                                                << ", " << rig.rate << " Hz in blocks of " << blockFrames);
                rig.blockFrames = blockFrames;
                setByText(rig.gate.style, style);
                setByText(rig.gate.lookaheadEnabled, lookahead);
                setByText(rig.gate.oversampling, "Off");
                setByText(rig.gate.attack, "0.1 ms");
                rig.gate.reset();
                const Signal tone = rig.sine(220, -12, 0.5 + stretchSeconds * std::size(factors));
                std::size_t played = 0;
                const auto play = [&](double seconds) {
                    const auto start = tone.begin() + static_cast<std::ptrdiff_t>(played);
                    played += static_cast<std::size_t>(rig.frames(seconds));
                    return rig.render(Signal(start, tone.begin() + static_cast<std::ptrdiff_t>(played)));
                };
                // The tone settles at the short attack, and a longer one holds it there.
                play(0.3);
                setByText(rig.gate.attack, attack);
                const float settledDb = rig.finalPeakDb(play(0.2));
                const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
                for (const char* factor : factors) {
                    SCOPED_TRACE(factor);
                    setByText(rig.gate.oversampling, factor);
                    const Signal output = play(stretchSeconds);
                    const auto fadedIn =
                        findLongestSilence(output).end + static_cast<std::size_t>(rig.frames(fadeInSeconds));
                    for (const float peakDb : peaksDb(output, fadedIn, output.size(), period))
                        ASSERT_NEAR(peakDb, settledDb, 1);
                }
            }
        }
    }
}

AbstractPluginParameter& parameterNamed(NoctaProcessor& gate, std::string_view name) {
    const auto& parameters = gate.getParameters();
    return **std::ranges::find_if(
        parameters, [&](const AbstractPluginParameter* parameter) { return parameter->getName() == name; });
}

/// Sets values as a preset load, undo, A/B or a restored state does: in one burst, which ends with a discontinuity.
void loadAsAPreset(NoctaProcessor& gate,
                   std::initializer_list<std::pair<AbstractPluginParameter*, const char*>> values) {
    const ParameterChangeBracket together(gate);
    for (const auto& [parameter, text] : values)
        setByText(*parameter, text);
    gate.markDiscontinuity();
}

TEST(Bypass, ComesBackToAGateThatHasOpenedOnTheSound) {
    // The graph rests while bypassed and starts again from silence, closed. It opens on the held tone before the
    // crossfade back begins, so the fade mixes two signals that agree.
    for (const float rate : {48000.0f, 96000.0f}) {
        for (const char* lookahead : {"Enabled", "Disabled"}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, look-ahead " << lookahead);
            GateRig rig(rate);
            rig.blockFrames = 32;
            setByText(rig.gate.lookaheadEnabled, lookahead);
            const Signal tone = rig.sine(220, -12, 0.8);
            const auto [before, rest] = splitAt(tone, static_cast<std::size_t>(rig.frames(0.3)));
            const auto [bypassed, after] = splitAt(rest, static_cast<std::size_t>(rig.frames(0.2)));
            Signal output = rig.render(before);
            setByText(rig.gate.bypass, "Bypassed");
            output = joined(output, rig.render(bypassed));
            setByText(rig.gate.bypass, "Not Bypassed");
            output = joined(output, rig.render(after));
            EXPECT_LT(largestCurvature(output, before.size(), output.size()),
                      1.1f * largestCurvature(tone, 0, tone.size()));
        }
    }
}

TEST(Bypass, ComesBackToTheSettledSoundWhateverTheAttack) {
    // Started again from silence, an envelope would travel to the held tone for as long as its attack, and the
    // crossfade back would fall into a gate that is still closed. The sound that fades back in is the one that had
    // settled before the bypass.
    constexpr const char* faded[] = {"Classic", "Clean", "Vocal", "Guitar"};
    GateRig rig;
    rig.blockFrames = 32;
    const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
    for (const char* style : faded) {
        for (const char* attack : {"10 ms", "50 ms", "200 ms"}) {
            SCOPED_TRACE(testing::Message() << style << ", attack " << attack);
            setByText(rig.gate.style, style);
            setByText(rig.gate.attack, "0.1 ms");
            rig.gate.reset();
            const Signal tone = rig.sine(220, -12, 1.2);
            const auto [opening, rest] = splitAt(tone, static_cast<std::size_t>(rig.frames(0.3)));
            const auto [before, later] = splitAt(rest, static_cast<std::size_t>(rig.frames(0.2)));
            const auto [bypassed, after] = splitAt(later, static_cast<std::size_t>(rig.frames(0.2)));
            // The tone settles at the short attack, and the long one holds it there.
            rig.render(opening);
            setByText(rig.gate.attack, attack);
            const float settledDb = rig.finalPeakDb(rig.render(before));
            setByText(rig.gate.bypass, "Bypassed");
            rig.render(bypassed);
            setByText(rig.gate.bypass, "Not Bypassed");
            const Signal output = rig.render(after);
            const std::vector<float> peaks = peaksDb(output, 0, output.size(), period);
            EXPECT_GT(*std::ranges::min_element(peaks), settledDb - 1) << "settled at " << settledDb << " dB";
            EXPECT_NEAR(rig.finalPeakDb(output), settledDb, 0.1);
        }
    }
}

TEST(Presets, ALoadWhileTheSoundPlaysMovesItsValuesWithoutAClick) {
    // The values ramp as a knob's do, the levels over 150 ms, and end where the preset puts them.
    struct Case {
        const char* name;
        const char* text;
        float finalDb;
    };
    for (const int blockFrames : {256, 37}) {
        for (const auto [name, text, finalDb] : {Case{"Output Level", "-12 dB", -24},
                                                 {"Input Level", "+6 dB", -6},
                                                 {"Wet Level", "-12 dB", -24},
                                                 {"Dry Level", "0 dB", -6},
                                                 {"Style", "Ducking", -42}}) {
            SCOPED_TRACE(testing::Message() << "blocks of " << blockFrames << ", " << name << " " << text);
            GateRig rig;
            rig.blockFrames = blockFrames;
            setByText(rig.gate.expertMode, "On"); // which the wet and dry levels need
            AbstractPluginParameter& changed = parameterNamed(rig.gate, name);
            const Signal tone = rig.sine(220, -12, 0.5);
            const auto change = static_cast<std::size_t>(rig.frames(0.15));
            Signal output = rig.render(Signal(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(change)));
            loadAsAPreset(rig.gate, {{&changed, text}});
            const Signal after = rig.render(Signal(tone.begin() + static_cast<std::ptrdiff_t>(change), tone.end()));
            output.insert(output.end(), after.begin(), after.end());

            // Against the tone's own curvature at the louder of the two settled levels.
            const std::size_t settled = change / 2;
            const float settledCurvature = std::max(largestCurvature(output, change - settled, change),
                                                    largestCurvature(output, output.size() - settled, output.size()));
            EXPECT_LT(largestCurvature(output, change, output.size()), 2 * settledCurvature);
            EXPECT_NEAR(rig.finalPeakDb(output), finalDb, 0.1);
        }
    }
}

TEST(Presets, ALoadBeforeTheSoundStartsTakesEffectWhole) {
    // As when a host restores a project and then activates the plug-in: nothing has been heard since, so the first
    // sound is the preset's, as a fresh instance with its values plays it.
    GateRig fresh, used;
    const Signal tone = fresh.sine(220, -12, 0.1);
    used.render(tone);
    used.gate.reset();
    loadAsAPreset(used.gate, {{&used.gate.outputLevel, "-12 dB"}, {&used.gate.wetLevel, "-6 dB"}});
    setByText(fresh.gate.outputLevel, "-12 dB");
    setByText(fresh.gate.wetLevel, "-6 dB");
    EXPECT_EQ(used.render(tone), fresh.render(tone));
}

TEST(Presets, AStyleThatComesWithANewSideChainHearsItAtOnce) {
    // The side chain's switches and filters glide as a knob's values do, but a new style starts at once. Had it
    // heard the side chain on its way, it would close further on a held tone than either preset does, or open with
    // a click.
    using Values = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* what;
        Values from;
        Values to;
        /// Of the tone's own curvature. The gate that opens at the default attack bends the tone by some 20 times
        /// it, and a restarted style's envelopes still move a gain that stays at 1 a little.
        float largestCurvatureFactor;
    };
    const Case cases[] = {
        {"a filter that hid the tone opens, and the side chain becomes the input",
         {{"Expert Mode", "On"},
          {"Side Chain Input Signal", "Side chain input"},
          {"Low Pass Frequency", "150 Hz"},
          {"Range", "6 dB"},
          {"Threshold", "-24 dB"}},
         {{"Style", "Clean"},
          {"Range", "15 dB"},
          {"Side Chain Input Signal", "Normal input"},
          {"Low Pass Frequency", "250 Hz"}},
         30},
        {"leaving expert mode takes the filter away",
         {{"Style", "Clean"},
          {"Expert Mode", "On"},
          {"Low Pass Frequency", "250 Hz"},
          {"Threshold", "-24 dB"},
          {"Knee", "4 dB"}},
         {{"Style", "Classic"}, {"Expert Mode", "Off"}, {"Threshold", "-18 dB"}, {"Knee", "0 dB"}},
         2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        GateRig rig(96000);
        rig.blockFrames = 32;
        const auto set = [&](const Values& values) {
            for (const auto& [name, text] : values)
                setByText(parameterNamed(rig.gate, name), text);
        };
        set(each.from);
        rig.gate.reset();
        const Signal tone = rig.sine(220, -12, 1.5);
        Signal sideChain = tone;
        std::ranges::for_each(sideChain, [](float& x) { x *= 0.5f; });
        const auto change = static_cast<std::size_t>(rig.frames(0.7));
        const auto [toneBefore, toneAfter] = splitAt(tone, change);
        const auto [sideChainBefore, sideChainAfter] = splitAt(sideChain, change);
        Signal output = rig.render(toneBefore, sideChainBefore);
        {
            const ParameterChangeBracket together(rig.gate);
            set(each.to);
            rig.gate.markDiscontinuity();
        }
        output = joined(output, rig.render(toneAfter, sideChainAfter));

        // Where the change is heard, period by period, against the levels before and after it.
        const auto period = static_cast<std::size_t>(rig.rate / 220) + 1;
        const std::size_t heard = change + static_cast<std::size_t>(rig.gate.getLatency());
        const float beforeDb = peaksDb(output, heard - 2 * period, heard, period).back();
        const float afterDb = peaksDb(output, output.size() - 2 * period, output.size(), period).back();
        EXPECT_GT(std::ranges::min(peaksDb(output, heard, output.size(), period)), std::min(beforeDb, afterDb) - 1);
        EXPECT_LT(largestCurvature(output, heard, output.size()),
                  each.largestCurvatureFactor * largestCurvature(tone, 0, tone.size()));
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
