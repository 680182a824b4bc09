/*
 * Checks the equaliser from its analog prototype through the matched digital sections and the
 * biquad cascade up to the complete filter. butterworthPower() gives the reference curve;
 * makePrototype() builds the analog side of a comparison, and tune() sets up an EQFilter that is
 * then rendered through a FilterRig. Responses are measured from a rendered impulse, while fades
 * are read directly from a constant input. Where a test reuses a rig for an independent
 * measurement, it resets the environment first if old filter state or a running fade would disturb
 * the result.
 */
#include "dsp/filters/EQFilter.h"

#include "dsp/filters/MatchedDesign.h"
#include "dsp/kernels/FilterKernels.h"
#include "tests/dsp/filters/FilterRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Signal = FilterRig::Signal;
using Prototype = AnalogFilterPrototype;
using Shape = Prototype::Shape;
using Calculation = EQFilter::CoefficientCalculation;

constexpr double pi = std::numbers::pi;
// A shape added here also needs a case in butterworthPower(), whose fallback of 0 would become the
// divisor in the ratio checks.
constexpr std::array allShapes{
    Shape::lowPass, Shape::lowShelf, Shape::centredLowShelf, Shape::highPass, Shape::highShelf, Shape::centredHighShelf,
    Shape::tilt,    Shape::bell,     Shape::bandPass,        Shape::bandStop};

/// The closed form of |H|^2 without resonance, at `x` times the cut-off.
double butterworthPower(Shape shape, int order, double gain, double x) {
    const double band = std::pow(std::abs(x - 1.0 / x) * std::sqrt(0.5), order);
    const double low = std::pow(x, 2 * order);
    // Runs from g squared at u = 0 through g at u = 1 to 1 for large u, so half the decibels are
    // reached at the cut-off. With g = 4 the powers are 16, 4 and 1, whereas the plain low shelf
    // has (16 + 1) / 2 = 8.5 there.
    const auto centredShelf = [](double g, double u) { return (g + u) / (1.0 / g + u); };
    switch (shape) {
    case Shape::lowPass:
        return 1.0 / (1.0 + low);
    case Shape::lowShelf:
        return (gain * gain + low) / (1.0 + low);
    case Shape::centredLowShelf:
        return centredShelf(gain, low);
    case Shape::highPass:
        return low / (1.0 + low);
    case Shape::highShelf:
        return (gain * gain * low + 1.0) / (1.0 + low);
    case Shape::centredHighShelf:
        return centredShelf(gain, 1.0 / low);
    case Shape::tilt:
        // A centred shelf of twice the decibels, lowered by half its height: the power climbs from
        // 1 / gain^2 through 1 at the cut-off to gain^2.
        return centredShelf(gain * gain, 1.0 / low) / (gain * gain);
    case Shape::bell:
        return centredShelf(gain, band);
    case Shape::bandPass:
        return 1.0 / (1.0 + band);
    case Shape::bandStop:
        return band / (1.0 + band);
    }
    return 0.0;
}

// The quality passes through designQuality() first, which adapts it to the shape; a quality of 1
// stands for no resonance. The frequency w0 is in radians per sample and must not be zero, as its
// reciprocal is handed over as well.
Prototype makePrototype(Shape shape, int order, float userQuality, float gain, double w0) {
    Prototype prototype;
    prototype.design(shape, order, Prototype::designQuality(shape, userQuality), gain);
    prototype.setFrequency(w0, 1.0 / w0);
    return prototype;
}

void tune(EQFilter& filter, Shape shape, EQFilter::Slope slope, float hz, float gainDb = 0.0f,
          Calculation calculation = Calculation::bilinear) {
    filter.coefficientCalculation = calculation;
    filter.shape = shape;
    filter.slope = slope;
    // The frequency control counts in octaves, as the base-two logarithm of hertz: 1024 Hz is 10.
    // A control signal connected to it must use the same scale.
    filter.frequency.assign(std::log2(hz));
    filter.gain.assign(gainDb);
}

TEST(AnalogFilterPrototype, EveryShapeFollowsItsClosedForm) {
    // The cut-off of 0.5 is left out on purpose: a band stop is zero there, and the ratios below
    // would divide by it.
    const std::vector<float> frequencies{0.05f, 0.2f, 0.45f, 0.6f, 1.1f, 2.5f};
    for (const Shape shape : allShapes) {
        for (const int order : {1, 2, 3, 4, 6, 16}) {
            if (Prototype::isBand(shape) && order % 2 != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << ", order " << order);
            const Prototype prototype = makePrototype(shape, order, 1.0f, 4.0f, 0.5);
            // Each section covers two orders, and an odd order leaves a first-order section over:
            // order 3 needs two sections.
            EXPECT_EQ(std::ssize(prototype.sections()), (order + 1) / 2);

            std::vector<float> block(frequencies.size());
            prototype.magnitudeSquaredBlock(frequencies, block);
            for (std::size_t i = 0; i < block.size(); ++i) {
                const double expected = butterworthPower(shape, order, 4.0, frequencies[i] / 0.5);
                // Ratios keep the check strict deep in the stop band. A low pass of order 16 at
                // five times its cut-off has a power near 4e-23, where an absolute tolerance would
                // accept almost anything.
                EXPECT_NEAR(prototype.magnitudeSquared(frequencies[i]) / expected, 1.0, 1e-5);
                EXPECT_NEAR(std::norm(prototype.complexResponse(frequencies[i])) / expected, 1.0, 1e-5);
                EXPECT_NEAR(block[i] / expected, 1.0, 1e-3);
            }
        }
    }
}

TEST(AnalogFilterPrototype, ResonanceRaisesPeaksWhereTheoryPutsThem) {
    const auto peaksOf = [](const Prototype& prototype) { return prototype.sections()[0].peakFrequencies(1e-6); };
    EXPECT_EQ(peaksOf(makePrototype(Shape::lowPass, 2, 1.0f, 1.0f, 0.5)).count, 0);

    const Prototype resonant = makePrototype(Shape::lowPass, 2, 4.0f, 1.0f, 0.5);
    // A user quality of 1 corresponds to a Q of 1 / sqrt(2), so 4 gives Q^2 = 16 / 2 = 8, the
    // power at the cut-off. The peak of such a low pass lies at w0 * sqrt(1 - 1 / (2 * Q^2)),
    // which is where the 1 / 16 below comes from.
    EXPECT_NEAR(resonant.magnitudeSquared(0.5), 8.0, 1e-5);
    EXPECT_EQ(peaksOf(resonant).count, 1);
    EXPECT_NEAR(peaksOf(resonant).first, 0.5 * std::sqrt(1.0 - 1.0 / 16.0), 1e-6);

    // A resonant centred shelf overshoots on both sides, symmetrically about the cut-off.
    const auto peaks = peaksOf(makePrototype(Shape::centredLowShelf, 2, 40.0f, 4.0f, 0.5));
    EXPECT_EQ(peaks.count, 2);
    EXPECT_LT(peaks.first, peaks.second);
    // Symmetry on a logarithmic axis means that the cut-off is the geometric mean of the peaks, so
    // their product is 0.5 squared.
    EXPECT_NEAR(peaks.first * peaks.second, 0.25, 1e-6);
    EXPECT_NEAR(Prototype::designQuality(Shape::tilt, 40.0f), 4.0f, 1e-5f);
}

TEST(MatchedDesign, IsStableOverTheWholeRangeOfSettings) {
    for (const Shape shape : allShapes)
        for (const int order : {Prototype::isBand(shape) ? 2 : 3, 4, 16})
            for (const double w0 : {1.5e-4, 0.01, 0.7, 2.2, 3.1, 4.5})
                for (const float q : {0.025f, 0.2f, 1.0f, 40.0f})
                    for (const float gain : {0.032f, 1.0012f, 31.6f}) {
                        const Prototype prototype = makePrototype(shape, order, q, gain, w0);
                        for (const auto& section : prototype.sections()) {
                            const BiquadCoefficients c = matchSection(prototype, section);
                            // Both poles are inside the unit circle exactly when |a2| < 1 and |a1|
                            // < 1 + a2. With a2 = -0.5, for instance, a1 has to stay within 0.5 of
                            // zero. One sum is enough for the numerator, because a NaN or an
                            // infinity in any term carries through.
                            ASSERT_TRUE(std::isfinite(c.b0 + c.b1 + c.b2) && std::abs(c.a2) < 1.0 &&
                                        std::abs(c.a1) < 1.0 + c.a2)
                                << static_cast<int>(shape) << ' ' << order << ' ' << w0 << ' ' << q << ' ' << gain;
                        }
                    }
}

TEST(MatchedDesign, MeetsAResonantLowPassExactlyAtItsMatchPoints) {
    const Prototype prototype = makePrototype(Shape::lowPass, 2, 3.0f, 1.0f, 1.5);
    const BiquadCoefficients c = matchSection(prototype, prototype.sections()[0]);
    const double peak = 1.5 * std::sqrt(1.0 - 1.0 / 9.0);
    for (const double w : {0.0, peak / 2.0, peak, 1.5, pi}) {
        // This is the delay operator, z to the power of -1 in the usual notation, so both
        // polynomials are evaluated in rising powers of it. The leading 1 of the denominator is
        // implied by the coefficients.
        const std::complex<double> z = std::polar(1.0, -w);
        const double power = std::norm((c.b0 + (c.b1 + c.b2 * z) * z) / (1.0 + (c.a1 + c.a2 * z) * z));
        EXPECT_NEAR(power / prototype.magnitudeSquared(w), 1.0, 1e-6) << w;
    }
}

TEST(BiquadCascade, AgreesWithOnePassPerSection) {
    const Signal in = FilterRig::noise(101);
    const int length = static_cast<int>(in.size());
    std::vector<BiquadCoefficients> sections;
    Signal expected = in;
    for (int count = 1; count <= BiquadCascade::maxSections; ++count) {
        const std::array c{0.5, 0.1 * count, -0.2, -0.6 + 0.1 * count, 0.3};
        sections.push_back({c[0], c[1], c[2], c[3], c[4]});
        std::array<double, 4> state{};
        // The reference filters its own earlier result in place, so each round adds just the
        // newest section, with fresh state. The cascade below starts again from the raw input and
        // runs all sections gathered so far.
        vectorBiquadSegmentsDouble(expected.data(), expected.data(), length, &length, c.data(), 5, state.data());

        Signal out = in;
        BiquadCascade{}.process(sections, out.data(), out.data(), length);
        EXPECT_LT(FilterRig::largestDifference(out, expected), 1e-5) << count;
    }
}

TEST(EQFilter, PlaysTheWarpedOrTheAnalogResponse) {
    constexpr double cutoffHz = 6000.0;
    // The bilinear transform bends the frequency axis along this tangent. With the cut-off at 6000
    // Hz, 14000 Hz lies at 3.40 times the cut-off on the bent axis instead of 2.33 times.
    const auto warped = [](double hz) { return std::tan(pi * hz / 44100.0); };
    for (const Shape shape : allShapes) {
        for (const auto& [slope, order] :
             {std::pair{EQFilter::Slope::db6, 1}, {EQFilter::Slope::db12, 2}, {EQFilter::Slope::db48, 8}}) {
            for (const Calculation calculation : {Calculation::bilinear, Calculation::matched}) {
                SCOPED_TRACE(testing::Message()
                             << static_cast<int>(shape) << ' ' << order << ' ' << static_cast<int>(calculation));
                FilterRig rig;
                EQFilter filter{rig.environment};
                // The gain of 6.0206 dB is an amplitude factor of 2, the value passed to the
                // closed form below.
                tune(filter, shape, slope, cutoffHz, 6.0206f, calculation);
                const Signal response = rig.render(filter, FilterRig::impulse(1024));

                const bool matched = calculation == Calculation::matched;
                // A matched section strays a little between the frequencies it is pinned at.
                const double tolerance = matched ? 0.5 + 0.2 * order : 0.01;
                for (const double hz : {300.0, 3000.0, 8000.0, 14000.0}) {
                    const double x = matched ? hz / cutoffHz : warped(hz) / warped(cutoffHz);
                    // A band shape needs an even order, so the 6 dB slope is expected to play as
                    // order 2.
                    const int evenOrder = Prototype::isBand(shape) ? std::max(order, 2) : order;
                    const double expectedDb = 10.0 * std::log10(butterworthPower(shape, evenOrder, 2.0, x));
                    // Below -80 dB the amplitude is under 1e-4, and tiny absolute errors would
                    // already be large in decibels.
                    if (expectedDb > -80.0) {
                        EXPECT_NEAR(rig.responseDb(response, hz), expectedDb, tolerance) << hz;
                    }
                }
            }
        }
    }
}

TEST(EQFilter, CorrectedQualityRestoresTheWidthOfAHighBell) {
    const auto levelBelowCentre = [](Calculation calculation) {
        FilterRig rig;
        EQFilter filter{rig.environment};
        tune(filter, Shape::bell, EQFilter::Slope::db12, 15000.0f, 12.0412f, calculation);
        return rig.responseDb(rig.render(filter, FilterRig::impulse(512)), 7500.0);
    };
    // At half the centre frequency the analog bell with a gain of 4 has a power of 5.125 / 1.375,
    // or 5.7 dB. The plain bilinear version is squeezed towards the centre and keeps only about
    // 2.9 dB there.
    const double analog = 10.0 * std::log10(butterworthPower(Shape::bell, 2, 4.0, 0.5));
    EXPECT_NEAR(levelBelowCentre(Calculation::bilinearCorrectedQ), analog, 0.7);
    EXPECT_LT(levelBelowCentre(Calculation::bilinear), analog - 2.0);
}

TEST(EQFilter, ABandFadesOutTowardsZeroDecibels) {
    FilterRig rig;
    EQFilter filter{rig.environment};
    EXPECT_TRUE(rig.passesByPointer(filter));

    rig.environment.reset();
    filter.gain.assign(0.025f);
    // A setting of 0.025 dB is expected to sound at half its size, 0.0125 dB. The tolerance is
    // small enough to tell this from both the full gain and no gain at all.
    EXPECT_NEAR(rig.responseDb(rig.render(filter, FilterRig::impulse(2048)), 1024.0), 0.0125, 1e-3);
}

TEST(EQFilter, KeepsItsCutOffAcrossRatesAndBlockSizes) {
    FilterRig rig;
    EQFilter filter{rig.environment};
    tune(filter, Shape::highPass, EQFilter::Slope::db48, 5000.0f);
    const Signal in = FilterRig::noise(1000);
    const Signal whole = rig.render(filter, in);
    // Both renderings must start from the same filter state, or the exact comparison would fail
    // for reasons other than the block size.
    rig.environment.reset();
    EXPECT_EQ(rig.render(filter, in, 7), whole);

    rig.environment.setSampleRate(176400.0f);
    // At the cut-off the power is one half, or -3.0103 dB. Coefficients kept from 44100 Hz would
    // move the cut-off to 20000 Hz at this fourfold rate.
    EXPECT_NEAR(rig.responseDb(rig.render(filter, FilterRig::impulse(2048)), 5000.0), -3.0103, 0.01);
}

TEST(EQFilter, FollowsTheFrequencyInsideABlockWithoutAllocating) {
    struct Case {
        float octaves;
        // Index of the first output sample that differs from the steady filter. The control moves
        // at sample 98 in both cases; a whole octave is heard from 100, a twentieth of an octave
        // only from 128.
        int firstChanged;
    };
    for (const auto [octaves, firstChanged] : {Case{1.0f, 100}, {0.05f, 128}}) {
        FilterRig rig;
        wave::Input control{rig.environment};
        EQFilter steady{rig.environment};
        EQFilter moving{rig.environment};
        for (EQFilter* filter : {&steady, &moving}) {
            tune(*filter, Shape::lowPass, EQFilter::Slope::db24, 1024.0f);
            filter->input = &rig.input;
        }
        // The value 10 equals the 1024 Hz of tune(), so both filters agree until the control
        // moves.
        Signal frequencies(256, 10.0f);
        std::fill(frequencies.begin() + 98, frequencies.end(), 10.0f + octaves);
        control.setSource(frequencies.data(), 256);
        moving.frequency.source = &control;

        const Signal in = FilterRig::noise(256);
        std::array outs{in, in};
        // Everything the test itself allocates exists by now, while neither filter has played yet,
        // so their very first block is counted too.
        const AllocationCounter allocations;
        rig.play(in, std::array<wave::Producer*, 2>{&steady, &moving}, outs, 256);
        EXPECT_EQ(allocations.count(), 0);
        EXPECT_EQ(std::ranges::mismatch(outs[0], outs[1]).in1 - outs[0].begin(), firstChanged);
    }
}

TEST(RunList, MergesEqualRunsAndThoseThatDoNotFit) {
    // Room for two runs with one value each. The second 1 extends the first run to 20 samples; the
    // 3 finds no free run and lengthens the last one, which keeps its value 2. No samples are
    // lost, only detail.
    RunList<float> runs{2, 1};
    for (const float value : {1.0f, 1.0f, 2.0f, 3.0f})
        runs.append(10, value);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs.length(0), 20);
    EXPECT_EQ(runs.length(1), 20);
    EXPECT_EQ(runs.record(1).front(), 2.0f);
}

TEST(BiquadFilter, FadesOverTwentyMillisecondsButJumpsAfterAReset) {
    FilterRig rig;
    EQFilter filter{rig.environment};
    tune(filter, Shape::highPass, EQFilter::Slope::db12, 5000.0f);
    // A high pass settles to zero on a constant input, so the output during a fade is simply the
    // share of the dry signal.
    const Signal ones(1000, 1.0f);
    rig.render(filter, ones);

    filter.enabled = false;
    const Signal fade = rig.render(filter, ones, 100);
    // The fade lasts 882 samples, 20 ms at 44100 Hz. It has to run on evenly across the blocks of
    // 100.
    for (const int i : {0, 441, 881, 882})
        EXPECT_NEAR(fade[i], i / 882.0, 1e-5) << i;
    EXPECT_TRUE(rig.passesByPointer(filter));

    // The fade back in keeps its pace while nobody listens.
    filter.enabled = true;
    rig.renderAll({}, Signal(441));
    // After 441 unheard samples and 220 more, the fade is at 661 / 882, which leaves a dry share
    // of 0.25.
    EXPECT_NEAR(rig.render(filter, ones)[220], 0.25, 1e-3);

    // After a reset there is no earlier sound to fade from, so the filter has to pass its input
    // through from the first block.
    rig.environment.reset();
    filter.enabled = false;
    EXPECT_TRUE(rig.passesByPointer(filter));
}

TEST(BiquadFilter, PartnersSoundAsTheyWouldAlone) {
    using LinkMode = BiquadFilter::LinkMode;
    struct Case {
        LinkMode mode;
        float otherHz;
        EQFilter::Slope otherSlope;
    };
    for (const Case& c : {Case{LinkMode::alone, 1000.0f, EQFilter::Slope::db24},
                          {LinkMode::ownSchedules, 300.0f, EQFilter::Slope::db24},
                          {LinkMode::ownSchedules, 300.0f, EQFilter::Slope::db48}}) {
        // Plays the same pair with or without the link. The two filters have different inputs, so
        // a mix-up of channels would show, and the results must match bit for bit.
        const auto play = [&](bool asPartners) {
            FilterRig rig;
            wave::Input otherInput{rig.environment};
            // Twice 2000 samples are rendered, and the source reads this array through a pointer,
            // so it has to hold 4000 and outlive both passes.
            const Signal otherSignal = FilterRig::noise(4000, 2);
            otherInput.setSource(otherSignal.data(), 4000);
            EQFilter left{rig.environment};
            EQFilter right{rig.environment};
            tune(left, Shape::lowPass, EQFilter::Slope::db24, 1000.0f);
            tune(right, Shape::lowPass, c.otherSlope, c.otherHz);
            left.input = &rig.input;
            right.input = &otherInput;
            if (asPartners) {
                left.setPartner(&right);
                left.setLinked(c.mode);
            }
            auto outs = rig.renderAll({&left, &right}, FilterRig::noise(2000));
            // Only one of the pair is switched off, so in the second half one fades while its
            // partner plays on.
            left.enabled = false;
            std::ranges::move(rig.renderAll({&left, &right}, FilterRig::noise(2000)), std::back_inserter(outs));
            return outs;
        };
        EXPECT_EQ(play(true), play(false));
    }
}

TEST(BiquadFilter, ScalesTheDrySignalByTheDryGain) {
    FilterRig rig;
    EQFilter filter{rig.environment};
    const Signal halves(256, 0.5f);
    // Only the pointer is passed, with one gain per sample, so the array must cover the rendered
    // block and outlive it.
    filter.setDryGain(halves.data());
    EXPECT_EQ(rig.render(filter, Signal(256, 1.0f)), halves);
}

TEST(BiquadFilter, RecoversFromABadSampleByTheNextBlock) {
    FilterRig rig;
    EQFilter filter{rig.environment};
    tune(filter, Shape::lowPass, EQFilter::Slope::db48, 1000.0f);
    Signal in(512, 0.0f);
    // The bad sample is the last of a block of 256, so sample 256 opens the next. Left in the
    // recursive state, an infinity would keep spoiling the output, and a NaN would fail the
    // comparison with zero.
    in[255] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(rig.render(filter, in)[256], 0.0f);
}

} // namespace
