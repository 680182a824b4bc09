/*
 * Checks delay, level and oversampling nodes against formulas evaluated per sample. Small fixtures
 * wire a source to the node under test, and render helpers pull blocks from it, often of ragged
 * lengths, because a result must not depend on where blocks end. The delay tests feed a rising
 * count, which turns output values into lags, while the oversampling tests send a signal up and
 * down again and compare it at the reported latency. State runs through everything: an expectation
 * depends on how many samples a test has already rendered, so the order of renders within a test
 * matters.
 */
#include "dsp/delays/DelayLine.h"
#include "dsp/levels/DBConverter.h"
#include "dsp/levels/RMSFilter.h"
#include "dsp/levels/TransferCurveProcessor.h"
#include "dsp/sr/ConverterFilters.h"
#include "dsp/wave/SubEnvironment.h"
#include "tests/dsp/GraphRig.h"
#include "tests/support/AllocationCounter.h"

#include <numbers>
#include <tuple>

namespace {

using namespace graphRig;

struct At48kHz : testing::Test {
    wave::Environment environment{blockSize};
    Signal source{environment, counting};

    At48kHz() { environment.setSampleRate(48000.0f); }
    int now() const { return static_cast<int>(environment.position()); }
};

// The maximum of 20 ms is 960 samples at this rate.
struct Delay : At48kHz {
    DelayLine line{environment, 20.0f};

    Delay() { line.input = &source; }

    /// The input counts the samples, so the output tells by how much it lags.
    Samples lags(int count) {
        // The start must be read before rendering moves the position. The count begins at 1, so a
        // zero in the output means silence and not the first sample.
        const int start = now();
        Samples result = renderRagged(line, count);
        for (int i = 0; i < count; ++i)
            result[i] = counting(start + i) - result[i];
        return result;
    }

    void settleAtSamples(float samples, DelayLine::ReadType readType) {
        line.interpretation = DelayLine::DelayInterpretation::samples;
        line.readType = readType;
        line.delay.assign(samples);
        // The 1000 samples fill the line with input and let the delay come to rest. Tests that use
        // this helper first therefore go on from position 1000.
        render(line, 1000);
    }
};

TEST_F(Delay, StartsFromSilenceAndGlidesToANewTime) {
    line.delay.assign(10.0f);
    // 10 ms are 480 samples, so the first input sample, a 1, appears at index 480. The first delay
    // applies from the start, without a glide.
    EXPECT_TRUE(follows(render(line, 1000), [](int i) { return std::max(i - 479, 0); }));

    line.delay.parameter().setValue(20.0f, 0.0f);
    // The lag moves from 480 to 960 without overshoot, as a critically damped system at 5 Hz.
    // After 9600 samples t is 2 pi and about 6.5 samples are still to go.
    const auto criticallyDamped = [](int i) {
        const double t = 2 * std::numbers::pi * 5 * i / 48000;
        return 960 - 480 * (1 + t) * std::exp(-t);
    };
    EXPECT_TRUE(follows(lags(30000), criticallyDamped, 0.2));
    // After 30000 samples the lag has to be exactly 960 and not just close to it.
    EXPECT_EQ(lags(100), Samples(100, 960.0f));
}

TEST_F(Delay, ASettledLineForgetsTheOutputItReadInPlaceWhenItsRingMoves) {
    line.smoothing = false;
    settleAtSamples(10.0f, DelayLine::ReadType::interpolating);
    const wave::Block settled = step(line);
    // The step has already moved the position, so the block began at now() - blockSize, and its
    // first sample is the input from 10 samples before that.
    EXPECT_EQ(settled[0], counting(now() - blockSize - 10));
    line.setMaxDelayMs(2000.0f);
    EXPECT_EQ(line.current()[0], 0.0f); // not a read of freed memory
}

TEST_F(Delay, WithoutSmoothingItInterpolatesAMovingDelay) {
    Signal wobble{environment, [](int i) { return 100.0f + 50.0f * noise(i); }};
    settleAtSamples(0.0f, DelayLine::ReadType::interpolating);
    line.smoothing = false;
    line.delay.source = &wobble;
    // Each output sample has to use the delay given for that same sample, fractions included. The
    // wobble is evaluated from 1000 because settling used up that many positions.
    EXPECT_TRUE(follows(
        lags(2000), [&](int i) { return wobble.function(1000 + i); }, 1e-3));
}

TEST_F(Delay, ARoutedDelayMayPassTheNominalMaximumAndWildValuesStayInTheRing) {
    Signal control{environment, 963.0f};
    line.delay.source = &control;
    settleAtSamples(0.0f, DelayLine::ReadType::interpolating);
    // 963 is 3 samples more than the nominal 960 and is still met exactly.
    EXPECT_EQ(lags(100), Samples(100, 963.0f));

    for (const float wild : {-5.0f, 1e30f, std::nanf("")}) {
        control.value = wild;
        // A NaN fails both comparisons, so this also demands that a NaN delay does not reach the
        // output.
        EXPECT_TRUE(std::ranges::all_of(lags(1000), [](float lag) { return lag >= 0.0f && lag <= 2048.0f; }));
    }
}

TEST_F(Delay, SteppedChangesFadeOneAfterTheOther) {
    // A stepped read uses whole samples, so 99.5 settles at a lag of 100.
    settleAtSamples(99.5f, DelayLine::ReadType::stepped);
    line.delay.parameter().setValue(200.0f, 0.0f);
    // A fade between two heads reads as the weighted mean of their lags, because the input rises
    // evenly. It takes 9600 samples, 200 ms, so half of it leads from 100 to 150.
    EXPECT_TRUE(follows(
        lags(4800), [](int i) { return 100 + 100 * i / 9600.0; }, 0.01));
    line.delay.parameter().setValue(0.0f, 0.0f);
    // The new target of 0 arrives in the middle of the fade and has to wait: the lag first goes on
    // from 150 to 200, and only then does the next fade lead down to 0.
    EXPECT_TRUE(follows(
        lags(4800), [](int i) { return 150 + 100 * i / 9600.0; }, 0.01));
    EXPECT_TRUE(follows(
        lags(9700), [](int i) { return std::max(200 - 200 * i / 9600.0, 0.0); }, 0.01));
}

TEST_F(Delay, CrossfadingHeadsAreAimedEvery85MillisecondsAndAfreshAfterARest) {
    // The control changes at position 1100, which is 100 samples into the first render. The heads
    // were aimed at 1000 and are aimed again after 4080 samples, 85 ms, so the lag stays at 100
    // until then.
    Signal control{environment, [](int i) { return i < 1100 ? 100.0f : 300.0f; }};
    settleAtSamples(100.0f, DelayLine::ReadType::crossfading);
    line.smoothing = false;
    line.delay.source = &control;
    EXPECT_TRUE(follows(
        lags(4080), [](int) { return 100; }, 0.01));
    const auto fade = [](int i) {
        // The share of the old head falls exponentially from 1 and ends in a straight line below x
        // = 0.1, where both parts meet at about 0.024. Halfway, at x = 0.5, the share is about
        // 0.126 and the lag about 275.
        const double x = 1 - i / 4080.0;
        return 300 - 200 * (x > 0.1 ? std::pow(10, 1.8 * (x - 1)) : x * 0.23988324);
    };
    EXPECT_TRUE(follows(lags(4080), fade, 0.01));

    // While the line follows its own resting value the 85 ms rhythm is dropped. Back on the
    // control, the lag is 300 from the first sample, with no wait and no fade.
    line.delay.source = &line.delay.ownSource;
    lags(500);
    line.delay.source = &control;
    EXPECT_TRUE(follows(
        lags(100), [](int) { return 300; }, 0.01));

    // One block in which nobody pulls the line is enough to make its contents outdated. It then
    // starts empty: 300 samples of silence, followed by the input from the restart on.
    idle(environment, 10);
    const int restart = now();
    const auto refilling = [&](int i) { return i < 300 ? 0.0f : counting(restart + i - 300); };
    EXPECT_TRUE(follows(render(line, 1000), refilling, 0.01));
}

TEST(DelayInMilliseconds, AWholeNumberOfSamplesIsNotCutShort) {
    struct Case {
        float rate, milliseconds;
        int samples;
    };
    // Each product is a whole number, such as 44100 * 0.09 = 3969. A conversion that lands
    // slightly below it and is cut off would lag one sample too little.
    for (const auto [rate, milliseconds, samples] :
         {Case{44100, 90, 3969}, {44100, 170, 7497}, {22050, 180, 3969}, {88200, 45, 3969}, {48000, 10, 480}}) {
        SCOPED_TRACE(testing::Message() << milliseconds << " ms at " << rate << " Hz");
        wave::Environment environment{blockSize};
        environment.setSampleRate(rate);
        Signal source{environment, counting};
        DelayLine line{environment, 200.0f};
        line.input = &source;
        line.delay.assign(milliseconds);
        // Renders one block more than the delay, so the block compared below contains input only
        // and none of the silence at the start.
        render(line, samples + blockSize);
        const int start = static_cast<int>(environment.position()) - samples;
        EXPECT_TRUE(follows(render(line, blockSize), [&](int i) { return counting(start + i); }));
    }
}

struct Rms : At48kHz {
    RMSFilter rms{environment, 50.0f};

    Rms() {
        source.function = noise;
        rms.input = &source;
    }

    /// Over the `length` samples before `end`, of which those before `start` count as zero.
    static double meanSquare(int start, int end, int length) {
        double sum = 0.0;
        for (int i = std::max(end - length, start); i < end; ++i)
            sum += double{noise(i)} * noise(i);
        // Divides by the full length even when fewer samples exist, so a window that is still
        // filling reads low.
        return sum / length;
    }
};

TEST_F(Rms, MatchesADirectAverageAndRestartsWhenItsScaleChanges) {
    rms.window.assign(1.0f);
    // 1 ms is 48 samples, and the window covers one more, hence 49.
    EXPECT_TRUE(follows(
        renderRagged(rms, 9000), [](int i) { return meanSquare(0, i + 1, 49); }, 1e-6));
    rms.scale = 2.0f;
    rms.domain = RMSFilter::Domain::amplitude;
    // The change restarts the average at position 9000: older samples count as zero although the
    // window could still reach them.
    EXPECT_TRUE(follows(
        render(rms, 300), [](int i) { return 2 * std::sqrt(meanSquare(9000, 9001 + i, 49)); }, 1e-6));
}

TEST_F(Rms, SubBlocksHoldTheOutputBetweenTheirEnds) {
    rms.setSubBlockMs(0.25f);
    rms.window.assign(1.0f);
    // A sub-block of 0.25 ms is 12 samples and the window is 48 + 12 = 60. The integer division
    // holds the output: indices 11 to 22 all show the average up to sample 12, and index 23 is the
    // first to show the one up to 24.
    EXPECT_TRUE(follows(
        renderRagged(rms, 9000), [](int i) { return meanSquare(0, (i + 1) / 12 * 12, 60); }, 1e-6));
}

TEST_F(Rms, WithoutAWindowItOnlyScales) {
    rms.scale = 2.0f;
    // The scale is applied before squaring, so a factor of 2 becomes 4 in the mean square.
    EXPECT_TRUE(follows(render(rms, 10), [](int i) { return 4 * noise(i) * noise(i); }));
    rms.domain = RMSFilter::Domain::amplitude;
    EXPECT_TRUE(follows(render(rms, 10), [](int i) { return 2 * noise(10 + i); }));
}

TEST_F(Rms, OneBadSampleSpoilsOneBlock) {
    rms.window.assign(1.0f);
    source.function = [](int i) { return i == 250 ? std::nanf("") : 0.5f; };
    step(rms);
    // The NaN at 250 lies in the first block. The next one starts from an empty window and reaches
    // 0.25 after 49 samples, so nothing of the spoiled block is carried over.
    EXPECT_TRUE(follows(
        render(rms, 256), [](int i) { return 0.25 * std::min(i + 1, 49) / 49; }, 1e-7));
}

struct LevelConverters : At48kHz {
    /// Once as a constant block and once as an ordinary one.
    void expectMapping(wave::Filter& node, float from, double to) {
        node.input = &source;
        source.value = from;
        for (const bool constant : {true, false}) {
            source.function = constant ? nullptr : Signal::Function{[=](int) { return from; }};
            const wave::Block block = step(node, 9);
            // The tolerance is relative to the target, so a target of 0 has to be met exactly.
            EXPECT_NEAR(block[8], to, 2e-5 * std::abs(to)) << from;
            EXPECT_EQ(block.isConstant, constant);
        }
    }
};

TEST_F(LevelConverters, DecibelsBothWaysPlainAndAsARemovedFraction) {
    using enum DBConverter::Conversion;
    DBConverter converter{environment};
    // Silence stops at -180 dB, and a negative amplitude counts by its magnitude. The Gc
    // conversions deal with the fraction taken away: 2 dB of reduction removes 1 - 10^(-0.1) =
    // 0.2057, and removing everything reads as 180 dB. The last row would be lost in rounding if a
    // float near 1 were subtracted from 1.
    for (const auto& [conversion, from, to] : {std::tuple{amplToDb, 0.0f, -180.0},
                                               {amplToDb, -0.5f, -6.0206},
                                               {amplToDb, 1, 0},
                                               {dbToAmpl, -6.0206f, 0.5},
                                               {dbToAmpl, 0, 1},
                                               {amplGcToDb, 0.5f, 6.0206},
                                               {amplGcToDb, 1, 180},
                                               {dbToAmplGc, 6.0206f, 0.5},
                                               {dbToAmplGc, 2, 0.20567177},
                                               {dbToAmplGc, 1e-6f, 1.1512925e-7}}) {
        converter.conversion = conversion;
        expectMapping(converter, from, to);
    }
}

TEST_F(LevelConverters, TransferCurvesBendWithTheirStrength) {
    using Function = TransferCurveProcessor::Function;
    TransferCurveProcessor curve{environment};
    for (const float strength : {0.0f, 0.3f, 1.0f})
        for (const float x : {-0.5f, 0.0f, 0.5f, 1.0f}) {
            // Strength 0 gives the power curve an exponent of 1 and strength 1 an exponent of 16.
            // The 0.01 added in the exp curve keeps its quotient from becoming 0 / 0 at strength
            // 0.
            const double k = 15.0 * strength;
            curve.strength.parameter().setValue(strength, 0.0f);
            curve.function = Function::power;
            expectMapping(curve, x, x > 0 ? std::pow(x, k + 1) : 0.0);
            curve.function = Function::exp;
            expectMapping(curve, x, std::expm1((k + 0.01) * x) / std::expm1(k + 0.01));
        }

    curve.strength.assign(0.0f);
    source.function = [](int) { return 0.5f; };
    // The loop leaves the exp curve at full strength, which now falls to 0 over 960 samples, 20
    // ms. For x = 0.5 the quotient of the two expm1 terms shortens to 1 / (exp(c / 2) + 1), with c
    // sinking from 15.01. Rendering 900 samples stays within the ramp.
    const auto relaxing = [](int i) { return 1 / (std::exp((15 * (1 - i / 960.0) + 0.01) / 2) + 1); };
    EXPECT_TRUE(follows(render(curve, 900), relaxing, 1e-5));
}

/// Up and straight down again.
struct RoundTrip {
    // The order of these members is the order of construction, and each one refers only to those
    // above it. The source runs at the plain rate, and the interpolator belongs to the oversampled
    // environment.
    wave::Environment environment{blockSize};
    wave::SubEnvironment oversampled{environment};
    sr::ConverterStyle style{oversampled};
    Signal source;
    sr::InterpolatorFilter up{oversampled, style};
    sr::DecimatorFilter down{style};

    RoundTrip(float rate, int factor, Signal::Function function) : source(environment, std::move(function)) {
        up.input = &source;
        down.input = &up;
        environment.setSampleRate(rate);
        oversampled.setFactor(factor);
    }
};

TEST(Oversampling, AnImpulsePeaksAtTheReportedLatency) {
    // Latencies count samples at the plain rate, first for factor 2 and then for factor 4. At 44.1
    // kHz the impulse sent at sample 0 has to peak at 62 or 68, while factor 1 adds no delay.
    for (const auto& [rate, twice, fourTimes] :
         {std::tuple{32000.0f, 64, 70}, {44100, 62, 68}, {48000, 34, 40}, {96000, 10, 16}, {192000, 8, 14}})
        for (const auto& [factor, latency] : {std::pair{1, 0}, {2, twice}, {4, fourTimes}}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz x" << factor);
            RoundTrip trip{rate, factor, [](int i) { return i == 0 ? 1.0f : 0.0f; }};
            EXPECT_EQ(trip.style.latency(factor), latency);
            const Samples response = render(trip.down, 200);
            EXPECT_EQ(std::ranges::max_element(response) - response.begin(), latency);
        }
}

TEST(Oversampling, TwentyKilohertzPassesAndLeavesNoImage) {
    const auto tone = [](double time) { return std::sin(2 * std::numbers::pi * 20000 / 44100 * time); };
    for (const int factor : {2, 4}) {
        RoundTrip trip{44100, factor, [&](int i) { return static_cast<float>(tone(i)); }};
        const int latency = trip.style.latency(factor);
        // Lets the filters fill up, so that their start does not enter the comparison.
        render(trip.down, 256);
        constexpr double hundredthOfADb = 0.00115;
        EXPECT_TRUE(follows(
            render(trip.down, 256), [&](int i) { return tone(256 + i - latency); }, hundredthOfADb));

        const float* high = trip.up.current().samples;
        // Half of the latency arises on the way up, 31 samples for factor 2. The samples lie 1 /
        // factor apart, so an image of the tone would show as a deviation at the points in
        // between.
        const auto ideal = [&](int i) { return tone(256 + static_cast<double>(i) / factor - latency / 2.0); };
        EXPECT_TRUE(follows({high, high + 256 * factor}, ideal, 2e-4));
    }
}

TEST(Oversampling, OutputDoesNotDependOnHowBlocksAreCut) {
    for (const int factor : {2, 4}) {
        RoundTrip whole{44100, factor, noise};
        RoundTrip ragged{44100, factor, noise};
        // Demands identical bits and no mere closeness, so the filters have to carry their state
        // over each block border without loss.
        EXPECT_EQ(render(whole.down, 3000), renderRagged(ragged.down, 3000));
    }
}

TEST(Oversampling, InterpolatorsAgreeOnceTheyHaveHeardTheSameAndCanTakeOverEachOthersState) {
    constexpr int heard = 1280;
    RoundTrip reference{44100, 4, noise};
    RoundTrip late{44100, 4, [](int i) { return i < 300 ? 0.25f : noise(i); }};
    RoundTrip silent{44100, 4, [](int i) { return i < heard ? 0.0f : noise(i); }};
    for (RoundTrip* trip : {&reference, &late, &silent})
        render(trip->down, 256);
    EXPECT_FALSE(late.up.hasSameStateAs(reference.up));

    for (RoundTrip* trip : {&reference, &late, &silent})
        render(trip->down, heard - 256);
    // By now the last 980 samples of both inputs were the same, which is more than the filter
    // remembers. The silent one has heard only zeros and must still differ.
    EXPECT_TRUE(late.up.hasSameStateAs(reference.up));
    EXPECT_FALSE(silent.up.hasSameStateAs(reference.up));

    // One that missed a block takes up where the other is, instead of forgetting what it took over.
    silent.environment.nextBlock();
    // Ends the block without pulling the interpolator. Both environments now stand at the same
    // position, so the copied state fits the input that follows.
    silent.environment.process(blockSize);
    step(reference.down);
    silent.up.copyStateFrom(reference.up);
    EXPECT_TRUE(silent.up.hasSameStateAs(reference.up));
    for (int block = 0; block < 3; ++block) {
        step(reference.down);
        step(silent.down);
        const float* expected = reference.up.current().samples;
        EXPECT_EQ(Samples(silent.up.current().samples, silent.up.current().samples + 4 * blockSize),
                  Samples(expected, expected + 4 * blockSize));
    }
}

TEST(Oversampling, FactorOnePassesTheInputAndSkippingKeepsEveryFourthSample) {
    RoundTrip trip{44100, 1, noise};
    const float* passed = step(trip.down).samples;
    EXPECT_EQ(passed, trip.source.current().samples);

    trip.oversampled.setFactor(4);
    Signal fast{trip.oversampled, counting};
    sr::SkipDecimatorFilter skip{trip.style};
    skip.input = &fast;
    // The oversampled position goes on from 256, so the first value is 257. The first of each four
    // samples is kept, and after three of them the next is 269.
    EXPECT_EQ(render(skip, 3), (Samples{257, 261, 265}));
    EXPECT_TRUE(follows(renderRagged(skip, 500), [](int i) { return 269 + 4 * i; }));
}

TEST(Oversampling, ConvertersRelayAtFactorOneUntilTheFactorChanges) {
    RoundTrip trip{44100, 1, noise};
    sr::SkipDecimatorFilter skip{trip.style};
    skip.input = &trip.up;
    for (const int factor : {1, 2, 1, 4, 1}) {
        SCOPED_TRACE(testing::Message() << "x" << factor);
        trip.oversampled.setFactor(factor);
        for (int block = 0; block < 3; ++block) {
            // Two outputs are pulled within one block, so the block is opened and closed by hand
            // here. The addresses equal the source's only while the factor is 1, which the list
            // leaves and returns to twice.
            trip.environment.nextBlock();
            const float* down = trip.down.pullBlock(blockSize).samples;
            const float* skipped = skip.pullBlock(blockSize).samples;
            trip.environment.process(blockSize);
            const float* source = trip.source.current().samples;
            EXPECT_EQ(down == source, factor == 1);
            EXPECT_EQ(skipped == source, factor == 1);
            EXPECT_EQ(trip.up.current().samples == source, factor == 1);
        }
    }
}

TEST(Oversampling, OnlyFactorsThatTheConvertersRunAreTaken) {
    RoundTrip refusing{44100, 2, noise};
    RoundTrip plain{44100, 2, noise};
    for (const int factor : {3, 0, 5, 8}) {
        SCOPED_TRACE(testing::Message() << "x" << factor);
        EXPECT_FALSE(refusing.oversampled.setFactor(factor));
        EXPECT_EQ(refusing.oversampled.factor(), 2);
        EXPECT_EQ(refusing.oversampled.sampleRate(), 88200.0f);
    }
    // A refused factor must not disturb the filters either: the output has to match, bit for bit,
    // that of a twin that was not asked to change.
    EXPECT_EQ(render(refusing.down, 3 * blockSize), render(plain.down, 3 * blockSize));
}

TEST(Oversampling, AChangeOfFactorNeitherAllocatesNorReplaysOldAudio) {
    for (const float rate : {25650.0f, 44100.0f, 76850.0f, 192000.0f})
        for (const int first : {1, 2, 4}) {
            RoundTrip trip{rate, first, noise};
            DelayLine line{trip.oversampled, 10.0f};
            RMSFilter rms{trip.oversampled, 50.0f};
            line.input = &trip.up;
            rms.input = &line;
            rms.window.assign(50.0f);
            trip.down.input = &rms;
            render(trip.down, 500);
            // From here on the input is silent, while the filters, the delay line and the RMS
            // window still hold noise. A nonzero sample below would be a remnant of it.
            trip.source.function = nullptr;

            // Counting starts only after the graph has been built and has run, so the memory taken
            // for that is not included.
            const AllocationCounter allocations;
            // The first entry depends on the starting factor, so that each step, even the first,
            // is a real change.
            for (const int factor : {first == 4 ? 2 : 4, 1, 2, 4}) {
                trip.oversampled.setFactor(factor);
                const float* block = step(trip.down).samples;
                EXPECT_EQ(std::count(block, block + blockSize, 0.0f), blockSize);
            }
            trip.environment.reset();
            EXPECT_EQ(allocations.count(), 0) << rate << " Hz from x" << first;
        }
}

} // namespace
