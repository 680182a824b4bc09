/*
 * Checks the wave shaping curves, the nodes built on them and the converters that oversample them.
 * The curves come first as plain functions, then as block shapers measured against those
 * functions, then inside the Saturator and the FunctionTableClipper. The converter style is tested
 * for its design, factor and latency, and its interpolator and decimator as a round trip up and
 * back down. Spectra are read with FilterRig at single frequencies, so signal lengths and the
 * order of renders matter.
 */
#include "dsp/shapers/Saturator.h"

#include "dsp/shapers/FunctionTableClipper.h"
#include "dsp/sr/IIRConverterStyle.h"
#include "dsp/wave/SubEnvironment.h"
#include "tests/dsp/filters/FilterRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using Signal = FilterRig::Signal;
using Function = WaveShaper::TransferFunction;

Signal sine(int length, double cyclesPerSample) {
    Signal signal(length);
    for (int i = 0; i < length; ++i)
        signal[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * cyclesPerSample * i));
    return signal;
}

TEST(WaveShaper, CurvesPassThroughKnownPoints) {
    struct Case {
        Function function;
        // Power and bias default to 1, so a case names them only where it departs from the plain
        // curve.
        float x, expected, power = 1.0f, bias = 1.0f;
    };
    // The inputs are chosen for round results: 2/pi makes the arc tangent atan(1), scaled to 0.5,
    // and 2/sqrt(pi) gives erf(1). With power 2, divAbs is x / sqrt(1 + x^2), which is 0.7071 at
    // 1. The sine holds its peak beyond 1, as the case at 2 shows.
    for (const Case& c : {
             Case{Function::arcTan, 0.63661977f, 0.5f},
             {Function::arcTan, -1e6f, -0.5f, 1.0f, 2.0f},
             {Function::exp, 1.0f, 0.46211716f},
             {Function::divAbs, -3.0f, -0.75f},
             {Function::divAbs, 1.0f, 0.70710677f, 2.0f},
             {Function::divRootSquare, 0.75f, 0.6f},
             {Function::tanHyperbolic, 1.0f, 0.76159416f},
             {Function::errorFunction, 1.1283792f, 0.84270079f},
             {Function::sine, 1.0f / 3.0f, 0.5f},
             {Function::sine, 2.0f, 1.0f},
             {Function::polynomeOrder2, -0.5f, -0.75f},
             {Function::polynomeOrder3, 0.5f, 0.6875f},
             {Function::polynomeOrder4, 0.5f, 0.64583333f},
             {Function::polynomeOrder5, 0.5f, 0.6171875f},
             {Function::tube, 0.1f, 0.33222f},
             {Function::tube, 0.5f, 0.62993276f},
             {Function::tube, -1.032847f, -1.01f},
             {Function::tube, -2.0f, -1.175451f},
             {Function::triode, 8.0f, 10.0f},
             {Function::triode, -13.0f, -7.92922f},
             {Function::rectify, -0.5f, 0.75f},
         }) {
        EXPECT_NEAR(WaveShaper::evaluate(c.x, c.function, c.power, c.bias), c.expected, 1e-5f)
            << static_cast<int>(c.function) << " at " << c.x;
    }
}

TEST(WaveShaper, BlocksAgreeWithTheScalarCurves) {
    Signal in(1024);
    // Covers -3.2 to 3.19375 in steps of 1/160, with an exact 0 at index 512, so both signs and
    // the range beyond 1 are met.
    for (int i = 0; i < 1024; ++i)
        in[i] = static_cast<float>(i - 512) / 160.0f;
    // Relies on the functions being numbered from 0 without gaps.
    for (int index = 0; index < WaveShaper::transferFunctionCount; ++index) {
        const auto function = static_cast<Function>(index);
        Signal out = in;
        // Input and output are the same buffer, so a shaper must not read a sample again after
        // writing it.
        createWaveShaper(function)->process(out.data(), out.data(), 1024);
        for (int i = 0; i < 1024; ++i)
            ASSERT_NEAR(out[i], WaveShaper::evaluate(in[i], function, 1.0f, 1.0f), 2e-6f) << index << " at " << in[i];
    }
}

TEST(Saturator, KeepsTheSwingOfAQuietSignalAtEveryDrive) {
    FilterRig rig;
    Saturator saturator{rig.environment};
    for (int index = 0; index < WaveShaper::transferFunctionCount; ++index) {
        for (const float driveDb : {-36.0f, 0.0f, 17.0f, 36.0f}) {
            rig.environment.reset();
            saturator.transferFunction = static_cast<Function>(index);
            saturator.drive.assign(driveDb);
            const Signal out = rig.render(saturator, {0.001f, -0.001f});
            // A curve that turns negative input positive swings between 0 and its peak. Its second
            // sample then counts as 0, and the first alone has to reach 0.002.
            EXPECT_NEAR(out[0] - std::min(out[1], 0.0f), 0.002f, 2e-6f) << index << " at " << driveDb << " dB";
        }
    }
}

TEST(Saturator, DrivesByTheTrimmedGainWhetherOrNotTheDriveIsConstant) {
    // The drive is trimmed by 8 dB, and the curve is x / (1 + |x|), which the saturator has by
    // default. Its result is scaled so that an input of 0.001 comes out as 0.001, which for full
    // scale leaves this quotient. At 0 dB the gain is 0.398 and the output 0.7155.
    const auto expectedAt = [](double driveDb) {
        const double gain = std::pow(10.0, (driveDb - 8.0) / 20.0);
        return (1.0 + 0.001 * gain) / (1.0 + gain);
    };
    FilterRig rig;
    Saturator saturator{rig.environment};
    EXPECT_NEAR(rig.render(saturator, {1.0f})[0], expectedAt(0.0), 1e-3);

    wave::Input control{rig.environment};
    const Signal drivesDb{-100.0f, -12.0f, 0.0f, 20.0f, 100.0f};
    // The five drives serve one block, which the five samples played below fill exactly. The array
    // has to outlive that render.
    control.setSource(drivesDb.data(), 5);
    saturator.drive.source = &control;
    const Signal out = rig.render(saturator, Signal(5, 1.0f));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out[i] / expectedAt(std::clamp(drivesDb[i], -36.0f, 36.0f)), 1.0, 1e-3) << drivesDb[i];
}

TEST(FunctionTableClipper, OversamplingRemovesTheAliasOfAHarmonic) {
    FilterRig rig{48000.0f};
    sr::IIRConverterStyle oversampling{rig.environment, 1};
    const FunctionTableClipper::Style cubic{Function::polynomeOrder3, -2.0f, -2.0f};
    FunctionTableClipper clipper{oversampling};
    clipper.style = &cubic;
    clipper.input = &rig.input;

    // The third harmonic of 15 kHz folds to 3 kHz.
    const Signal in = sine(960, 15000.0 / 48000.0);
    // From a factor of 2 on, the harmonic at 45 kHz lies below half the inner rate and can be
    // filtered out before the way down.
    for (const int factor : {1, 2, 4, 8}) {
        std::array outs{in};
        // Counting starts before the factor changes, so the switch must not allocate either.
        const AllocationCounter allocations;
        oversampling.setOwnFactor(factor);
        rig.play(in, std::array<wave::Producer*, 1>{&clipper}, outs, 256);
        EXPECT_EQ(allocations.count(), 0);

        // Leaves out the first half, in which the filters settle. The 480 samples that remain hold
        // 30 whole periods of 3 kHz and 150 of 15 kHz, so neither tone leaks into the measurement
        // of the other.
        const Signal settled(outs[0].begin() + 480, outs[0].end());
        const double aliasDb = rig.responseDb(settled, 3000.0) - rig.responseDb(settled, 15000.0);
        // Without oversampling the alias has to be clearly there, or the measurement would prove
        // nothing about the other factors.
        EXPECT_TRUE(factor == 1 ? aliasDb > -30.0 : aliasDb < -90.0) << factor << "x: " << aliasDb;
    }
}

TEST(IIRConverterStyle, DesignsTheEllipticCoefficients) {
    FilterRig rig;
    sr::IIRConverterStyle style{rig.environment, 4};
    // One stage for each doubling: the first, next to the base rate, needs the steeper filter and
    // so more coefficients.
    const std::vector<Signal> expected{{0.0542f, 0.1968f, 0.3831f, 0.5731f, 0.7487f, 0.9143f},
                                       {0.0909f, 0.3403f, 0.7289f}};
    const auto stages = style.update();
    ASSERT_EQ(stages.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        // The comparison below takes its length from the first signal and would read past the end
        // of a shorter second one.
        ASSERT_EQ(stages[i].coefficients().size(), expected[i].size());
        EXPECT_LT(FilterRig::largestDifference(stages[i].coefficients(), expected[i]), 1e-4);
    }
}

TEST(IIRConverterStyle, FactorAndLatencyFollowTheRate) {
    struct Case {
        float rate;
        int requested, inForce, latency;
    };
    FilterRig rig;
    sr::IIRConverterStyle style{rig.environment, 1};
    // A request falls to a power of two, 3 to 2, and then as far as needed to keep the inner rate
    // within 384 kHz: 96000 Hz allows 4 of the 8 requested. The latency depends on the rate too, 3
    // for a factor of 2 at 44100 Hz but 2 at 192000 Hz.
    for (const auto [rate, requested, inForce, latency] : {Case{44100, 1, 1, 0},
                                                           {44100, 3, 2, 3},
                                                           {48000, 16, 8, 4},
                                                           {96000, 8, 4, 3},
                                                           {192000, 4, 2, 2},
                                                           {384000, 2, 1, 0}}) {
        rig.environment.setSampleRate(rate);
        style.setOwnFactor(requested);
        EXPECT_EQ(style.currentFactor(), inForce) << rate;
        EXPECT_EQ(style.latency(inForce), latency) << rate;
    }

    FilterRig base;
    wave::SubEnvironment inner{base.environment};
    // On its own this style could run at 8, as 8 x 44100 Hz stays below 384 kHz. The inner
    // environment's factor takes precedence.
    sr::IIRConverterStyle linked{base.environment, 8, &inner};
    inner.setFactor(2);
    EXPECT_EQ(linked.currentFactor(), 2);
}

TEST(IIRConverter, PassesTheBandAndRejectsItsImagesInAnyBlocks) {
    constexpr int length = 1024;
    for (const auto& [rate, factor] :
         {std::pair{44100.0f, 2}, {44100.0f, 4}, {44100.0f, 8}, {48000.0f, 8}, {96000.0f, 4}}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz x" << factor);
        FilterRig rig{rate};
        sr::IIRConverterStyle style{rig.environment, factor};
        const auto interpolator = style.createInterpolator();
        const auto decimator = style.createDecimator();
        Signal high(length * factor);
        const auto roundTrip = [&, times = factor](Signal signal, int blockSize) {
            // Both converters start over for each trip, so that two trips can be compared bit by
            // bit.
            interpolator->reconfigure();
            decimator->reconfigure();
            for (int start = 0; start < length; start += blockSize) {
                const int count = std::min(blockSize, length - start);
                EXPECT_TRUE(interpolator->process(&signal[start], &high[start * times], count));
                EXPECT_TRUE(decimator->process(&high[start * times], &signal[start], count));
            }
            return signal;
        };

        const Signal noise = FilterRig::noise(length);
        const Signal whole = roundTrip(noise, 256);
        // Blocks of 3 leave a last block of a single sample, since 1024 = 341 x 3 + 1.
        EXPECT_EQ(roundTrip(noise, 3), whole);

        // Has to be the last trip, because the check for images below reads what it left in the
        // oversampled buffer.
        const Signal response = roundTrip(FilterRig::impulse(length), 256);
        for (const double hz : {0.0, 5000.0, 19000.0}) {
            EXPECT_NEAR(rig.responseDb(response, hz), 0.0, 0.001) << hz;
            // The first image of a tone lies at the base rate minus its frequency: 19000 Hz at
            // 44100 Hz x2 appears at 25100 of 88200 Hz, or 0.2846 cycles per sample. The sum over
            // the oversampled signal is larger by the factor, hence the division in the check.
            const double image = (1.0 - hz / rate) / factor;
            EXPECT_LT(std::abs(FilterRig::spectrumAt(high, image)) / factor, 5e-4) << hz;
        }
    }
}

} // namespace
