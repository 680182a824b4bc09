#include "dsp/wave/ConstantSource.h"
#include "dynamics/modules/AveragingFilter.h"
#include "dynamics/modules/Capacitor.h"
#include "dynamics/modules/PeakHold.h"
#include "tests/dynamics/NodeRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Shaping {
    float attack = 0.001f;
    float release = 0.05f;
    float releaseSmoothing = 0.0f;
    float attackSmoothing = 0.0f;
    float attackCurve = 1.0f;
    float releaseCurve = 1.0f;
};

struct CapacitorRig : NodeRig, Capacitor::SteadyStateSource {
    explicit CapacitorRig(const Shaping& shaping) {
        capacitor.input = &input;
        capacitor.steadyStateSource = this;
        capacitor.attack.assign(shaping.attack);
        capacitor.release.assign(shaping.release);
        capacitor.releaseSmoothing.assign(shaping.releaseSmoothing);
        capacitor.attackSmoothing.assign(shaping.attackSmoothing);
        capacitor.attackCurve.assign(shaping.attackCurve);
        capacitor.releaseCurve.assign(shaping.releaseCurve);
    }

    float getSteadyStateGain() override { return steadyState; }

    float steadyState = 0.0f;
    FunctionTable table{Capacitor::Style::ExpFunction{}};
    Capacitor capacitor{environment, table};
};

/// The follower as a plain formula in double precision: no table, no cache, no tangent.
Signal exactEnvelope(const Signal& in, const Shaping& shaping, double start = 0.0) {
    Signal out;
    double value = start;
    for (const float x : in) {
        const bool rising = x >= value;
        const double distance = std::abs(x - value);
        double seconds = rising ? shaping.attack : shaping.release;
        seconds *= std::lerp(distance / 10, 1.0, rising ? shaping.attackCurve : shaping.releaseCurve);
        if (distance < 10)
            seconds += (rising ? shaping.attackSmoothing : shaping.releaseSmoothing) * std::exp(-distance);
        value += (x - value) * (seconds > 0 ? 1 - std::pow(10.0, -1 / (seconds * NodeRig::rate)) : 1.0);
        out.push_back(static_cast<float>(value));
    }
    return out;
}

TEST(Capacitor, CoversNineTenthsOfAStepInItsTime) {
    CapacitorRig rig{{.attack = 0.01f, .release = 0.02f}};
    const Signal out = rig.run(rig.capacitor, steps({10, 0}, 4800));
    EXPECT_NEAR(out[479], 9.0f, 1e-3f);
    EXPECT_NEAR(out[4800 + 959], 1.0f, 1e-3f);
}

TEST(Capacitor, KeepsToItsFormulaInEveryShaping) {
    Signal in = steps({8, -30, 8, 5, -1, 0}, 6000);
    std::ranges::copy(noise(3000, -20, 8), std::back_inserter(in));
    int number = 0;
    for (const Shaping& shaping : {
             Shaping{},
             {.attack = 0},
             {.attack = 0.1f, .release = 0},
             {.release = 0.175f, .releaseSmoothing = 0.375f},
             {.attack = 0, .release = 0.0006f, .releaseSmoothing = 0.025f},
             {.releaseSmoothing = -0.1f},
             {.attackSmoothing = 0.02f},
             {.attack = 0.1f, .attackCurve = 0, .releaseCurve = 0.5f},
         }) {
        // A release that comes as a signal has its coefficient worked out sample by sample.
        for (const bool movingRelease : {false, true}) {
            CapacitorRig rig{shaping};
            if (movingRelease)
                rig.capacitor.release.source = &rig.control;
            const Signal out =
                render(rig.capacitor, {{rig.input, in}, {rig.control, Signal(in.size(), shaping.release)}});
            EXPECT_LT(largestDifference(out, exactEnvelope(in, shaping)), 5e-3f) << number << ' ' << movingRelease;
        }
        ++number;
    }
}

TEST(Capacitor, TakesUpANewShapingInTheNextBlock) {
    // What the controls make the capacitor do is worked out again only when they change.
    struct Case {
        Shaping before, after;
    };
    const Signal in = noise(9600, -20, 8);
    const auto firstHalf = in.begin() + 4800;
    for (const auto& [before, after] : {Case{{}, {.releaseSmoothing = 0.375f}},
                                        {{.releaseSmoothing = 0.375f}, {}},
                                        {{.releaseSmoothing = 0.375f}, {.releaseSmoothing = -0.1f}},
                                        {{}, {.attackCurve = 0}}}) {
        CapacitorRig rig{before};
        Signal out = rig.run(rig.capacitor, Signal(in.begin(), firstHalf));
        rig.capacitor.releaseSmoothing.parameter().setValue(after.releaseSmoothing, 0.0f);
        rig.capacitor.attackCurve.parameter().setValue(after.attackCurve, 0.0f);
        std::ranges::copy(rig.run(rig.capacitor, Signal(firstHalf, in.end())), std::back_inserter(out));

        Signal expected = exactEnvelope(Signal(in.begin(), firstHalf), before);
        std::ranges::copy(exactEnvelope(Signal(firstHalf, in.end()), after, expected.back()),
                          std::back_inserter(expected));
        EXPECT_LT(largestDifference(out, expected), 5e-3f)
            << before.releaseSmoothing << " to " << after.releaseSmoothing << ", curve " << after.attackCurve;
    }
}

TEST(Capacitor, HoldLetsTheReleaseInAlongAQuadraticRamp) {
    CapacitorRig rig{{.attack = 0, .release = 1}};
    rig.capacitor.hold.assign(0.1f);
    const Signal out = rig.run(rig.capacitor, steps({24, 0, 24, 0}, 4800));

    // The square of a linear ramp averages a third, so 100 ms release as much as 33 ms otherwise would.
    const float expected = 24 * std::pow(10.0f, -0.1f / 3);
    EXPECT_NEAR(out[2 * 4800 - 1], expected, 0.01f);
    EXPECT_NEAR(out.back(), expected, 0.01f);
}

TEST(Capacitor, StartsFromTheSteadyStateAfterAReset) {
    CapacitorRig rig{{.attack = 1, .release = 1}};
    rig.steadyState = -30;
    EXPECT_NEAR(rig.run(rig.capacitor, Signal(9600, 0.0f)).front(), -30, 0.01f);
    rig.environment.reset();
    EXPECT_EQ(rig.run(rig.capacitor, Signal(600, -30.0f)), Signal(600, -30.0f));
    EXPECT_EQ(rig.capacitor.current().samples, rig.input.current().samples) << "at rest, it hands its input on";
}

TEST(Capacitor, RestartsAtTheHighestInputOfItsNextBlockOnceItHasRun) {
    // A rectified tone, whose first sample after the restart lies near a zero crossing: the start does not depend on
    // where in the period the restart falls. Resting at the steady state counts as having run.
    Signal tone(256);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::abs(std::sin(0.05f * static_cast<float>(i)));
    for (const float before : {0.0f, 0.5f}) {
        SCOPED_TRACE(before);
        CapacitorRig rig{{.attack = 1, .release = 1}};
        rig.run(rig.capacitor, Signal(600, before));
        rig.capacitor.restartAtInput();
        const Signal out = render(rig.capacitor, {{rig.input, tone}}, 256);
        EXPECT_NEAR(out.front(), *std::ranges::max_element(tone), 1e-3f);
    }

    CapacitorRig rig{{.attack = 1, .release = 1}};
    rig.steadyState = -30;
    rig.capacitor.restartAtInput();
    EXPECT_NEAR(render(rig.capacitor, {{rig.input, tone}}, 256).front(), -30, 0.01f) << "nothing has played yet";
}

TEST(Capacitor, RestartedInAShortBlockRisesToTheTonesPeakSoonAfter) {
    // The first block holds only the zero crossing. Within the window after the restart the envelope rises quickly
    // however long its attack, and without a step; after it, it keeps to its own times.
    Signal tone(1024);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::abs(std::sin(0.05f * static_cast<float>(i)));
    const auto window = static_cast<std::size_t>(Capacitor::listeningSeconds * NodeRig::rate);
    for (const int blockLength : {1, 3, 8}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << blockLength);
        CapacitorRig rig{{.attack = 1, .release = 10}};
        rig.run(rig.capacitor, Signal(600, 0.0f));
        rig.capacitor.restartAtInput();
        const Signal out = render(rig.capacitor, {{rig.input, tone}}, blockLength);
        EXPECT_LT(out.front(), 0.4f);
        EXPECT_GT(out[window], 0.95f);
        for (std::size_t i = 1; i < window; ++i)
            ASSERT_LT(out[i] - out[i - 1], 0.1f) << "at " << i;
        EXPECT_NEAR(out.back(), out[window], 0.02f) << "the slow attack again";
    }
}

TEST(Capacitor, RestartsAtTheHighestInputHeardSinceItWasWhole) {
    // Silence, then a rectified tone that fades in and is whole from sample 300 on. Up to sample 400 the envelope
    // follows as it would without a restart; there it jumps to the tone's highest value since sample 300, or in the
    // rest of that block, though it has not run since a reset. A restart in a block that it did not compute is missed.
    Signal input(1024, 0.0f);
    for (std::size_t i = 200; i < input.size(); ++i) {
        const auto fade = std::min(static_cast<float>(i - 200) / 100, 1.0f);
        input[i] = fade * std::abs(std::sin(0.05f * static_cast<float>(i)));
    }
    constexpr std::int64_t whole = 300, at = 400;
    struct Case {
        int blockLength;
        int framesPassed; ///< Before the input starts, without computing the envelope.
    };
    for (const auto [blockLength, framesPassed] : {Case{256, 0}, {100, 0}, {37, 0}, {3, 0}, {64, 512}}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << blockLength << ", " << framesPassed << " passed");
        CapacitorRig rig{{.attack = 1, .release = 1}}, plain{{.attack = 1, .release = 1}};
        for (CapacitorRig* each : {&rig, &plain}) {
            each->environment.nextBlock();
            each->environment.process(framesPassed, wave::ProcessMode::advanceOnly);
        }
        rig.capacitor.restartAtInputBetween(whole, at);
        const Signal out = render(rig.capacitor, {{rig.input, input}}, blockLength);
        const Signal expected = render(plain.capacitor, {{plain.input, input}}, blockLength);
        if (framesPassed > at) {
            EXPECT_EQ(out, expected);
            continue;
        }
        EXPECT_EQ(Signal(out.begin(), out.begin() + at), Signal(expected.begin(), expected.begin() + at));
        const std::int64_t blockEnd = (at / blockLength + 1) * blockLength;
        const float highest = *std::max_element(input.begin() + whole, input.begin() + blockEnd);
        EXPECT_NEAR(out[at], highest, 1e-3f);
        EXPECT_NEAR(out.back(), highest, 0.02f) << "a slow envelope stays where the tone has it";
    }
}

TEST(Capacitor, ARestartSpanLeavesNoTraceOfAnInfiniteSampleOrOfItself) {
    Signal input(1024);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::abs(std::sin(0.05f * static_cast<float>(i)));
    constexpr std::int64_t whole = 300, at = 400;

    // The block that holds the infinite sample starts again from the steady state; the restart still finds the
    // tone's highest value.
    for (const int blockLength : {256, 37}) {
        SCOPED_TRACE(testing::Message() << "blocks of " << blockLength);
        Signal poisoned = input;
        poisoned[350] = std::numeric_limits<float>::infinity();
        CapacitorRig rig{{.attack = 50, .release = 50}};
        rig.environment.nextBlock();
        rig.capacitor.restartAtInputBetween(whole, at);
        const Signal out = render(rig.capacitor, {{rig.input, poisoned}}, blockLength);
        EXPECT_GT(out[at + 20], 0.99f);
        EXPECT_GT(out.back(), 0.95f);
    }

    // Once a span has ended and a reset followed, nothing of it tells the envelope from one that never had one.
    CapacitorRig withSpan{{.attack = 1, .release = 1}}, without{{.attack = 1, .release = 1}};
    for (CapacitorRig* each : {&withSpan, &without})
        each->environment.nextBlock();
    withSpan.capacitor.restartAtInputBetween(whole, at);
    for (CapacitorRig* each : {&withSpan, &without}) {
        render(each->capacitor, {{each->input, input}}, 256);
        each->capacitor.reset();
        render(each->capacitor, {{each->input, input}}, 256);
    }
    EXPECT_TRUE(withSpan.capacitor.hasSameStateAs(without.capacitor));
}

TEST(Capacitor, RecoversFromSamplesThatAreNotFinite) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const Shaping& shaping :
         {Shaping{}, {.releaseSmoothing = 0.1f}, {.releaseSmoothing = 0.1f, .attackSmoothing = 0.1f}}) {
        for (const float poison : {infinity, -infinity, std::nanf("")}) {
            CapacitorRig rig{shaping};
            rig.steadyState = -3;
            Signal in = noise(600);
            in[100] = poison;
            const Signal out = rig.run(rig.capacitor, in);
            EXPECT_TRUE(std::ranges::all_of(out, [](float x) { return x >= -3 && x <= 1; })) << poison;
            EXPECT_EQ(out[255], -3);
            EXPECT_GT(out.back(), -3);
        }
    }
}

Signal exactRunningMaximum(const Signal& in, int holdSamples) {
    Signal out(in.size());
    for (int i = 0; i < std::ssize(in); ++i) {
        for (int j = std::max(i - holdSamples, 0); j <= i; ++j)
            out[i] = std::max(out[i], std::abs(in[j]));
    }
    return out;
}

TEST(PeakHold, IsTheRunningMaximumOfTheMagnitude) {
    Signal plateaus = noise(3000, -4, 4);
    std::ranges::transform(plateaus, plateaus.begin(), [](float x) { return std::round(x); });
    Signal waves(3000);
    Signal sawTeeth(3000); // Every other sample is a peak, lower than the last: the most that can be queued.
    for (int i = 0; i < 3000; ++i) {
        waves[i] = std::sin(0.011f * static_cast<float>(i)) * std::sin(0.07f * static_cast<float>(i));
        sawTeeth[i] = static_cast<float>(i % 2 * (3000 - i));
    }

    constexpr float samplesPerMs = NodeRig::rate / 1000;
    for (const Signal& in : {noise(3000), plateaus, waves, sawTeeth}) {
        for (const int holdSamples : {0, 1, 2, 15, 16, 19, 100, 255, 256, 257, 1024}) {
            for (const bool movingHold : {false, true}) {
                NodeRig rig;
                const float holdMs = (static_cast<float>(holdSamples) + 0.5f) / samplesPerMs;
                PeakHold peakHold{rig.environment, holdMs};
                peakHold.input = &rig.input;
                peakHold.hold.assign(holdMs);
                if (movingHold)
                    peakHold.hold.source = &rig.control;
                const auto play = [&] {
                    return render(peakHold, {{rig.input, in}, {rig.control, Signal(3000, holdMs)}});
                };

                const Signal expected = exactRunningMaximum(in, holdSamples);
                EXPECT_TRUE(play() == expected) << holdSamples << ' ' << movingHold;
                rig.environment.reset();
                EXPECT_TRUE(play() == expected) << "after a reset: " << holdSamples;
            }
        }
    }
}

TEST(PeakHold, HoldsForTheSameTimeAtANewRateWhileTheHoldRests) {
    // A hold that never changes rests, so that only the rate tells how many samples it lasts.
    NodeRig rig;
    wave::ConstantSource holdMs{rig.environment, 1.0f};
    PeakHold peakHold{rig.environment, 10};
    peakHold.input = &rig.input;
    peakHold.hold.source = &holdMs;
    const Signal in = noise(3000);
    for (const float rate : {48000.0f, 96000.0f, 24000.0f}) {
        SCOPED_TRACE(rate);
        rig.environment.setSampleRate(rate);
        EXPECT_TRUE(rig.run(peakHold, in) == exactRunningMaximum(in, static_cast<int>(rate / 1000)));
    }
}

TEST(PeakHold, TakesANaNForSilence) {
    // The NaN leaves the window without coming out, also while no peak is queued.
    NodeRig rig;
    PeakHold peakHold{rig.environment, 10};
    peakHold.input = &rig.input;
    peakHold.hold.assign(2);
    Signal in(1000, 0.25f);
    in[50] = std::nanf("");
    EXPECT_EQ(rig.run(peakHold, in), Signal(1000, 0.25f));
}

TEST(PeakHold, LetsGoAtOnceWhenTheHoldTimeShrinks) {
    NodeRig rig;
    PeakHold peakHold{rig.environment, 250};
    peakHold.input = &rig.input;
    peakHold.hold.assign(200);
    EXPECT_EQ(rig.run(peakHold, steps({0, 1, 0.25f, 0.25f}, 500)).back(), 1.0f);
    peakHold.hold.parameter().setValue(1, 0);
    EXPECT_EQ(rig.run(peakHold, Signal(100, 0.25f)), Signal(100, 0.25f));
}

// A block that holds nothing queues no peaks. When a hold begins after it, a fall at once makes that block's last
// magnitude a peak, whatever came before it; what lies further back only the delay brings back.
TEST(PeakHold, AHoldAfterNoneTakesTheLastMagnitudeBeforeAFallForAPeak) {
    for (const int holdSamples : {4, 23}) {
        NodeRig rig;
        PeakHold peakHold{rig.environment, 10};
        peakHold.input = &rig.input;
        rig.run(peakHold, {0.9f, 0.5f});
        peakHold.hold.parameter().setValue((static_cast<float>(holdSamples) + 0.5f) / (NodeRig::rate / 1000), 0);
        const Signal out = rig.run(peakHold, Signal(30, 0.1f));

        Signal expected(30, 0.1f);
        std::fill_n(expected.begin(), holdSamples, 0.5f);
        expected[holdSamples - 2] = 0.9f;
        EXPECT_EQ(out, expected) << holdSamples;
    }
}

TEST(AveragingFilter, IsTheSignedPowerMeanOfAWindowThatMayMove) {
    const Signal in = noise(2000);
    const Signal windowMs = steps({0.07f, 2, 0, 0.5f}, 500);
    for (const double power : {1.0, 2.0, 0.5}) {
        NodeRig rig;
        AveragingFilter filter{rig.environment, 2};
        filter.input = &rig.input;
        filter.window.source = &rig.control;
        filter.power = static_cast<float>(power);

        const auto raise = [](double x, double exponent) { return std::copysign(std::pow(std::abs(x), exponent), x); };
        Signal expected;
        for (int i = 0; i < std::ssize(in); ++i) {
            const int length = static_cast<int>(windowMs[i] * 48) + 1;
            double sum = 0.0;
            for (int j = std::max(i - length + 1, 0); j <= i; ++j)
                sum += raise(in[j], power);
            expected.push_back(static_cast<float>(raise(sum / length, 1 / power)));
        }
        EXPECT_LT(largestDifference(render(filter, {{rig.input, in}, {rig.control, windowMs}}), expected), 1e-5f);

        render(filter, {{rig.input, Signal(1, std::nanf(""))}, {rig.control, windowMs}});
        EXPECT_LT(largestDifference(render(filter, {{rig.input, in}, {rig.control, windowMs}}), expected), 1e-5f)
            << "a NaN restarts it";
    }
}

} // namespace
