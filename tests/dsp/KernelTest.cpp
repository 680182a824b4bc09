/*
 * Runs the signal kernels and scalar maps on short deterministic inputs and compares them with
 * values worked out here by a plainer route. Most checks hold a kernel's output against a direct
 * sum or a one-sample-at-a-time recursion in double precision; others use exact results small
 * enough to do by hand. Kernels with memory take a caller-owned state that each call reads and
 * updates, so several tests cut one signal into blocks and expect the result of a single pass.
 * Counts such as 7, 19 and 101 are not multiples of four, so work done in groups must also finish
 * a remainder. Tolerances differ by test: bit equality where results must not vary, relative
 * bounds elsewhere.
 */
#include "dsp/kernels/DynamicsKernels.h"
#include "dsp/kernels/FilterKernels.h"
#include "dsp/kernels/ScanKernels.h"
#include "dsp/kernels/VectorKernels.h"
#include "dsp/kernels/VectorMath.h"
#include "dsp/math/Bessel.h"
#include "dsp/math/Mapping.h"
#include "tests/dsp/GraphRig.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>

namespace {

using namespace graphRig;

const float notANumber = std::nanf("");

// The magnitude is taken first, so sign has no effect, and the floor of 1e-10 keeps the logarithm
// finite: a gain of zero gives -200 dB.
double toDb(double gain) {
    return 20.0 * std::log10(std::max(std::abs(gain), 1e-10));
}

double toGain(double dB) {
    return std::pow(10.0, dB / 20.0);
}

// Each case pairs a map with its inverse, so one list of points checks both directions. The point
// {-180, 1e-9}, for instance, asks that -180 dB become 10^(-180/20) = 1e-9 and that 1e-9 come back
// as -180.
TEST(Mapping, CurvesPassThroughTheirPointsAndInvert) {
    struct Case {
        float (*forward)(float);
        float (*inverse)(float);
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[]{
        {curveFromNormalized, curveToNormalized, {{0, 0}, {0.5f, 0.16f}, {0.8f, 0.635f}, {-0.5f, -0.16f}, {1, 1}}},
        {segmentedCurveFromNormalized,
         segmentedCurveToNormalized,
         {{0, 0}, {0.45f, 0.01388889f}, {0.9f, 0.0909091f}, {0.95f, 0.23636364f}, {1, 1}}},
        {faderPositionToGain, faderGainToPosition, {{-1, 0}, {-0.8f, 0.0207941f}, {-0.6f, 0.08317638f}, {1, 63.0957f}}},
        {exp2Map, log2Map, {{10, 1024}, {9.9657843f, 1000}}},
        {dbToGain, gainToDb, {{-6.0206f, 0.5f}, {-180, 1e-9f}}},
        {scaleBy12, scaleByTwelfth, {{2, 24}}}};
    for (const auto& [forward, inverse, points] : cases)
        for (const auto& [x, y] : points) {
            // The tolerance scales with the expected value and vanishes at zero. A point {0, 0}
            // therefore demands an exact zero both ways, and the fader's lowest position, -1, must
            // give a gain of exactly 0.
            EXPECT_NEAR(forward(x), y, 3e-6 * std::abs(y)) << x;
            EXPECT_NEAR(inverse(y), x, 2e-6 * std::abs(x)) << y;
        }
    EXPECT_NEAR(besselI0(5.0), 27.239871823604442, 1e-7);
}

// These inputs have no regular image, so the expected results are fixed end values, compared
// exactly: -1.5 is held at -1, NaN becomes 0 and a gain of zero reads -180 dB rather than minus
// infinity. A gain of -1 reads 0 dB, the same as a gain of 1.
TEST(Mapping, InputOutsideTheDomainGivesTheNearestEnd) {
    EXPECT_EQ(curveFromNormalized(-1.5f), -1.0f);
    EXPECT_EQ(curveFromNormalized(notANumber), 0.0f);
    EXPECT_EQ(segmentedCurveToNormalized(notANumber), 0.0f);
    EXPECT_EQ(faderGainToPosition(-1.0f), -1.0f);
    EXPECT_EQ(gainToDb(0.0f), -180.0f);
    EXPECT_EQ(gainToDb(-1.0f), 0.0f);
}

// This point needs an absolute tolerance. In the table of points the inverse would have to return
// exactly 0, because the bound there is a multiple of the expected position.
TEST(Mapping, TheFaderCentreCountsAsUnitGain) {
    EXPECT_NEAR(faderPositionToGain(0.0f), 1.0f, FLT_EPSILON);
    EXPECT_NEAR(faderGainToPosition(1.0f), 0.0f, FLT_EPSILON);
}

TEST(VectorMath, ElementaryFunctionsHoldSinglePrecision) {
    // The arguments run from -85.2 to 85.2. The exponential then lies between about 1e-37 and
    // 1e37, which single precision still holds as normal numbers, so a relative bound of 2e-7
    // makes sense over the whole range.
    for (int i = -4000; i <= 4000; ++i) {
        const float x = static_cast<float>(i) * 0.0213f;
        const double exact = std::exp(double{x});
        // The logarithm is compared with the exact logarithm of this rounded float, not with x, so
        // the rounding of the argument is not charged to the kernel. At x = 0 the argument is 1
        // and the result must be exactly 0.
        const auto positive = static_cast<float>(exact);
        ASSERT_NEAR(vectorExp(x).first(), exact, 2e-7 * exact) << x;
        ASSERT_NEAR(vectorLog(positive).first(), std::log(double{positive}), 2e-7 * std::abs(x)) << x;
        ASSERT_NEAR(vectorSin(x).first(), std::sin(double{x}), 2e-7) << x;
        ASSERT_NEAR(vectorAtan(x).first(), std::atan(double{x}), 2e-7) << x;
    }
    // Behaviour at the edges: the logarithm of zero is NaN, not minus infinity. A huge exponent
    // saturates near 2.4e38, which is finite, and a very negative one gives a true zero.
    EXPECT_TRUE(std::isnan(vectorLog(0.0f).first()));
    EXPECT_EQ(vectorExp(0.0f).first(), 1.0f);
    EXPECT_NEAR(vectorExp(1000.0f).first(), 2.4e38, 0.1e38);
    EXPECT_EQ(vectorExp(-1000.0f).first(), 0.0f);
}

// The short form may stand in for the general one only while both agree exactly. Results here are
// close to 1, so equal values also mean equal bits.
TEST(VectorMath, TheExponentialNearZeroHasTheBitsOfTheGeneralOne) {
    constexpr int steps = 100000;
    for (int i = -steps; i <= steps; ++i) {
        const float x = largestArgumentNearZero * static_cast<float>(i) / steps;
        ASSERT_EQ(vectorExpNearZero(x).first(), vectorExp(x).first()) << x;
    }
    // The scaled arguments in the loop may round to a neighbour of the limits, so the exact ends
    // are tried separately, together with negative zero and the smallest normal floats.
    for (const float x : {-largestArgumentNearZero, -FLT_MIN, -0.0f, FLT_MIN, 1e-30f, largestArgumentNearZero})
        EXPECT_EQ(vectorExpNearZero(x).first(), vectorExp(x).first()) << x;
}

// The results fit a table position of input * scale * 2, with linear interpolation. For example
// 1.25 gives 2.5, halfway between 20 and 40, so 30. For -0.25 the position -0.5 floors to -1, the
// mask 3 turns that into index 3, and the neighbour is entry 4, giving 40. Without that fifth
// entry the interpolation at index 3 would have no right-hand value.
TEST(VectorKernels, TableLookupFloorsMasksAndSwitchesSegments) {
    const std::array<float, 5> table{0, 10, 20, 40, 40};
    const Samples in{0.25f, 1.25f, -0.25f, 0.5f, 0.75f, 0.25f, 0.625f};
    const std::array<float, 2> scales{1, 2};
    const std::array<float, 2> gains{1, -1};
    // The first five samples use scale 1 and gain 1, the last two scale 2 and gain -1. Thus 0.25
    // gives 5 in the first segment but -10 in the second, where its position is 1.
    const std::array lengths{5, 2};
    Samples out(in.size());
    vectorTableLookup(table.data(), 0, 0, 2, 3, in.data(), scales.data(), gains.data(), lengths.data(), out.data(), 7);
    EXPECT_EQ(out, (Samples{5, 30, 40, 10, 15, -10, -30}));
}

TEST(ScanKernels, FindTheExtremeAtEveryPlaceAndPassOverNaN) {
    // The last argument is the value the search starts from. With no samples it comes back
    // unchanged, and the pointer may then be null.
    EXPECT_EQ(peakMagnitudeKernel(nullptr, 0, 0.25f), 0.25f);
    for (int place = 0; place < 19; ++place) {
        Samples x(19, 0.5f);
        // The NaN sits eight places after the extreme, wrapping round: place 15 puts it at 4.
        // Every index thus holds the extreme once and the NaN once, whether it falls in a group or
        // in the remainder.
        x[(place + 8) % 19] = notANumber;
        x[place] = -2.0f;
        EXPECT_EQ(peakMagnitudeKernel(x.data(), 19, 0.0f), 2.0f);
        EXPECT_EQ(minValueKernel(x.data(), 19, 0.0f), -2.0f);
        EXPECT_EQ(maxValueKernel(x.data(), 19, 0.0f), 0.5f);
        // The peak of -2 has to go before the smallest magnitude is sought. The remaining values
        // are 0.5 and the NaN, so 0.125 must win, with its sign dropped.
        x[place] = -0.125f;
        EXPECT_EQ(minMagnitudeKernel(x.data(), 19, 1.0f), 0.125f);
    }
}

// Every array has its exact size, so the sanitizer sees any access past it.
TEST(FilterKernels, FirKernelsMatchDirectSums) {
    for (const int numTaps : {2, 12, 25, 62})
        for (const int count : {1, 4, 7, 55}) {
            SCOPED_TRACE(testing::Message() << numTaps << " taps, " << count << " outputs");
            const Samples taps = generate(numTaps, [](int i) { return noise(1000 + i); });
            // The reference sum in double precision. Stride -1 runs back in time from the newest
            // sample, as a convolution does; stride 1 runs forward from the oldest.
            const auto dot = [&](int first, int stride) {
                double sum = 0.0;
                for (int k = 0; k < numTaps; ++k)
                    sum += double{taps[k]} * noise(first + stride * k);
                return sum;
            };
            // An output needs numTaps - 1 samples from before its own. The kernel gets a pointer
            // to the first new sample and reads backwards from it, so output 0 reaches exactly to
            // x[0].
            const int memory = numTaps - 1;
            const Samples x = generate(memory + count, noise);
            Samples out(count);
            vectorFirFilter(x.data() + memory, out.data(), count, taps.data(), numTaps);
            EXPECT_TRUE(follows(
                out, [&](int i) { return dot(memory + i, -1); }, 1e-5));

            // Output j covers samples 2j to 2j + numTaps - 1, so the last one ends at memory + 2 *
            // count - 2, the final element. With 2 taps and 4 outputs that is index 7 of 8.
            const Samples twice = generate(memory + 2 * count - 1, noise);
            vectorFirDecimate2(twice.data() + memory, taps.data(), numTaps, out.data(), count);
            EXPECT_TRUE(follows(
                out, [&](int j) { return dot(2 * j, 1); }, 1e-5));

            // A half-band filter's taps are symmetric, and its kernels rely on that.
            const Samples symmetricTaps = generate(numTaps, [&](int i) { return taps[std::min(i, numTaps - 1 - i)]; });
            const auto symmetricDot = [&](int first) {
                double sum = 0.0;
                for (int k = 0; k < numTaps; ++k)
                    sum += double{symmetricTaps[k]} * noise(first + k);
                return sum;
            };
            Samples doubled(2 * count);
            // The interpolator takes a pointer just past its newest sample and finds its history
            // behind it. The input therefore has to end exactly where the last output's window
            // ends.
            halfbandInterpolateKernel(x.data() + x.size(), symmetricTaps.data(), numTaps, doubled.data(), count);
            // Even outputs are input samples passed through, odd outputs are filtered. With 12
            // taps output 0 is sample 5, and output 1 sums samples 0 to 11, whose middle lies
            // between samples 5 and 6.
            const auto phases = [&](int i) { return i % 2 ? symmetricDot(i / 2) : noise(i / 2 + numTaps / 2 - 1); };
            EXPECT_TRUE(follows(doubled, phases, 1e-5));
        }
}

// A half-band filter has zeros at every second tap except the centre, so the kernel takes the
// nonzero outer taps alone and the even and odd samples as separate streams. The test spreads
// those taps into a full filter and runs the plain decimator as reference.
TEST(FilterKernels, HalfbandDecimationMatchesTheDirectForm) {
    for (const int numTaps : {2, 12, 62})
        for (const int count : {1, 4, 7, 55}) {
            SCOPED_TRACE(testing::Message() << numTaps << " taps, " << count << " outputs");
            const Samples oddTaps =
                generate(numTaps, [&](int i) { return noise(1000 + std::min(i, numTaps - 1 - i)); });
            // For two odd taps a and b the full filter is 0, a, 0.5, b, 0. The tap counts are
            // even, so the centre index numTaps is even too and no odd tap overwrites it.
            Samples direct(2 * numTaps + 1, 0.0f);
            direct[numTaps] = 0.5f;
            for (int k = 0; k < numTaps; ++k)
                direct[2 * k + 1] = oddTaps[k];

            const int memory = 2 * numTaps;
            // One sample more than the direct form reads. It makes the length even, so the even
            // and odd streams both get numTaps + count samples and both end pointers match.
            const Samples x = generate(memory + 2 * count, noise);
            Samples expected(count);
            vectorFirDecimate2(x.data() + memory, direct.data(), static_cast<int>(direct.size()), expected.data(),
                               count);

            Samples even;
            Samples odd;
            for (int i = 0; i < static_cast<int>(x.size()); ++i)
                (i % 2 ? odd : even).push_back(x[i]);
            Samples out(count);
            halfbandDecimateKernel(even.data() + even.size(), odd.data() + odd.size(), oddTaps.data(), numTaps,
                                   out.data(), count);
            EXPECT_TRUE(follows(
                out, [&](int j) { return expected[j]; }, 1e-5));
        }
}

TEST(FilterKernels, HalfbandKernelsAddInTapOrderWhateverTheirWidth) {
    // However many lanes a kernel runs, each output must be the sum that one lane makes: the sound may not depend
    // on the processor.
    for (const int numTaps : {2, 12, 62})
        for (const int count : {7, 8, 55, 64, 200}) {
            SCOPED_TRACE(testing::Message() << numTaps << " taps, " << count << " outputs");
            const Samples taps = generate(numTaps, [&](int i) { return noise(2000 + std::min(i, numTaps - 1 - i)); });
            const Samples x = generate(count + numTaps, noise);
            // Single-precision addition depends on order, so the reference fixes it: the two
            // samples that share a tap are added first, then multiplied, from the outermost pair
            // inwards. Summing in another order could change the last bit.
            const auto oneLane = [&](int first) {
                float sum = 0.0f;
                for (int k = 0; k < numTaps / 2; ++k)
                    sum += (x[first + k] + x[first + numTaps - 1 - k]) * taps[k];
                return sum;
            };

            Samples doubled(2 * count);
            // The end pointer stops one sample short of the array here, so that odd output j
            // starts its window at x[j], the same place as oneLane(j). The decimator below uses
            // the full length and lands on the same windows.
            halfbandInterpolateKernel(x.data() + count + numTaps - 1, taps.data(), numTaps, doubled.data(), count);
            const Samples& even = x; // any samples will do for the centre tap
            Samples halved(count);
            // The even stream's end pointer is chosen so that the centre tap of output j falls on
            // even[j].
            halfbandDecimateKernel(even.data() + count + numTaps / 2, x.data() + count + numTaps, taps.data(), numTaps,
                                   halved.data(), count);
            for (int j = 0; j < count; ++j) {
                // Comparing bit patterns is stricter than comparing floats, since it also tells -0
                // from 0.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(doubled[2 * j + 1]), std::bit_cast<std::uint32_t>(oneLane(j)))
                    << j;
                // The centre product is added last, after the complete sum of the pairs; adding it
                // first could round differently.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(halved[j]),
                          std::bit_cast<std::uint32_t>(oneLane(j) + even[j] * 0.5f))
                    << j;
            }
        }
}

// The reference keeps past inputs and outputs, and both carry over when the coefficients change at
// sample 3. Each set of five holds three input weights and then two feedback weights, which are
// subtracted.
TEST(FilterKernels, BiquadsSwitchCoefficientsBetweenSegmentsAndRecoverFromNaN) {
    const std::array c{0.5, 0.25, 0.125, -0.5, 0.25, 1.0, -1.0, 0.5, 0.25, 0.125};
    const Samples singleCoefficients(c.begin(), c.end());
    const std::array lengths{3, 6};
    Samples x = generate(9, noise);
    // Two leading zeros stand for the outputs before the signal starts. Output i is therefore y[i
    // + 2], and its two predecessors are y[i + 1] and y[i].
    std::vector<double> y(2);
    for (int i = 0; i < 9; ++i) {
        const double* k = c.data() + (i < 3 ? 0 : 5);
        const auto in = [&](int back) { return i >= back ? x[i - back] : 0.0; };
        y.push_back(k[0] * in(0) + k[1] * in(1) + k[2] * in(2) - k[3] * y[i + 1] - k[4] * y[i]);
    }

    Samples out(9);
    std::array<float, 4> singleState{};
    vectorBiquadSegments(x.data(), out.data(), 9, lengths.data(), singleCoefficients.data(), singleState.data());
    EXPECT_TRUE(follows(
        out, [&](int i) { return y[i + 2]; }, 1e-6));
    std::array<double, 4> state{};
    // The same signal in two calls, one per segment. The second must continue from the state the
    // first left, or the outputs from sample 3 on would miss their history.
    vectorBiquadSegmentsDouble(x.data(), out.data(), 3, &lengths[0], c.data(), 5, state.data());
    vectorBiquadSegmentsDouble(&x[3], &out[3], 6, &lengths[1], &c[5], 5, state.data());
    EXPECT_TRUE(follows(
        out, [&](int i) { return y[i + 2]; }, 2e-7));

    // A NaN in feedback would otherwise circulate for good. The kernel is expected to leave a
    // state of zeros after such a block, so the next one can start cleanly.
    x[4] = notANumber;
    vectorBiquadSegmentsDouble(x.data(), out.data(), 9, lengths.data(), c.data(), 5, state.data());
    EXPECT_EQ(state, (std::array<double, 4>{}));
}

// Both branches follow y[n] = a * x[n] + x[n-1] - a * y[n-1]. With a = 0.5 an impulse gives 0.5,
// then 1 - 0.25 = 0.75, then -0.375; with a = 0 the branch is a delay of one sample. Input and
// output are the same buffers, and the state has to join the calls of 2 and 3 samples.
TEST(FilterKernels, AllpassBranchesAreIndependentAndContinueAcrossCalls) {
    Samples first{1, 0, 0, 0, 0};
    Samples second{1, 2, 3, 4, 5};
    std::array<float, 4> state{};
    allpassPairKernel(&first[0], &second[0], &first[0], &second[0], 2, 0.5f, 0.0f, state.data());
    allpassPairKernel(&first[2], &second[2], &first[2], &second[2], 3, 0.5f, 0.0f, state.data());
    EXPECT_EQ(first, (Samples{0.5f, 0.75f, -0.375f, 0.1875f, -0.09375f}));
    EXPECT_EQ(second, (Samples{0, 1, 2, 3, 4}));
}

TEST(DetectorKernels, CompressorsFollowTheirCurves) {
    const Samples levels{-30, -25, -20, -15, -10, 0, -14, -14};
    const Samples thresholds(8, -20);
    const Samples knees{10, 10, 10, 10, 10, 10, 0, 0};
    const Samples ratios{2, 2, 2, 2, 2, 2, 100, 4};
    const Samples limits(8, 8);
    // With a threshold of -20, a knee of 10 and a ratio of 2, a level of -20 is 5 dB into the
    // knee: 5 * 5 / 20 * 0.5 = 0.625. At level 0 the 10 dB reduction is cut to the limit of 8. A
    // ratio of 100 acts as a hard limiter: 6 dB over gives 6, not 5.94.
    const Samples reductions{0, 0, 0.625f, 2.5f, 5, 8, 6, 4.5f};
    const Samples hardReductions{0, 0, 0, 2.5f, 5, 10, 6, 4.5f};
    // The samples are negative on purpose, so a kernel that forgot to take the magnitude would
    // find no level above the threshold.
    const Samples x = generate(8, [&](int i) { return static_cast<float>(-toGain(levels[i])); });
    Samples out(8);

    detectorKneeReductionKernel(levels.data(), thresholds.data(), knees.data(), ratios.data(), limits.data(),
                                out.data(), 8);
    EXPECT_EQ(out, reductions);
    // The gain kernels write the amount taken away, 1 minus the gain, so an untouched sample
    // yields 0.
    detectorKneeGainKernel(x.data(), thresholds.data(), knees.data(), ratios.data(), limits.data(), out.data(), 8);
    EXPECT_TRUE(follows(
        out, [&](int i) { return 1 - toGain(-reductions[i]); }, 1e-6));
    detectorRatioGainKernel(x.data(), thresholds.data(), ratios.data(), out.data(), 8);
    EXPECT_TRUE(follows(
        out, [&](int i) { return 1 - toGain(-hardReductions[i]); }, 1e-6));
    detectorThresholdClipKernel(x.data(), thresholds.data(), out.data(), 8);
    EXPECT_TRUE(follows(
        out, [&](int i) { return 1 - std::min(0.1 / -x[i], 1.0); }, 1e-6));
    // At a level of 0 dB, x is -1 and 1 - 9x is 10; the 12 dB maximum cuts that to about 3.98, so
    // the output is about 0.749.
    detectorClipGainKernel(x.data(), -20, 12, out.data(), 8);
    EXPECT_TRUE(follows(
        out, [&](int i) { return 1 - 1 / std::min(1 - 9.0 * x[i], toGain(12)); }, 1e-6));
}

TEST(DetectorKernels, HysteresisMatchesTheSampleBySampleRuleHoweverBlocksAreCut) {
    constexpr int count = 1200;
    const Samples x = generate(count + 3, [](int i) { return static_cast<float>(toGain(-43 + 9 * noise(i))); });
    const Samples levels = generate(count + 3, [&](int i) { return static_cast<float>(toDb(x[i])); });
    const Samples thresholds(count + 3, -40);
    const Samples ratios(count + 3, 3);
    const Samples limits(count + 3, 16);
    // Each cut divides 1200, so the blocks cover the signal exactly. Each kernel has its own open
    // flag, which must carry the gate's condition from block to block.
    for (const float knee : {0.0f, 4.0f})
        for (const int cut : {1, 3, 6, 600}) {
            Samples reductions(count + 3);
            Samples gains(count + 3);
            std::array open{true, true};
            for (int i = 0; i < count; i += cut) {
                detectorHysteresisReductionKernel(&levels[i], thresholds.data(), ratios.data(), limits.data(), 6, knee,
                                                  open[0], &reductions[i], cut);
                detectorHysteresisGainKernel(&x[i], thresholds.data(), ratios.data(), limits.data(), 6, knee, open[1],
                                             &gains[i], cut);
            }
            bool closed = false;
            for (int i = 0; i < count; ++i) {
                const double under = -40.0 - levels[i];
                // The gate closes once the level is more than 6 dB under the threshold and stays
                // closed until the level rises above it. At 3 dB under, the outcome thus depends
                // on what came before.
                closed = under >= 0 && (closed || under > 6);
                // With a knee of 4, a closed gate at 3 dB under gives 9 / 8 = 1.125, doubled to
                // 2.25 dB for ratio 3. With a knee of 0 the first branch is reached only by
                // negative values, when the gate is open and the result unused.
                const double bent = under < knee ? under * under / (2 * knee) : under - knee / 2;
                const double expected = closed ? std::min(2 * bent, 16.0) : 0.0;
                ASSERT_NEAR(reductions[i], expected, 1e-5) << i << ", cut " << cut;
                ASSERT_NEAR(gains[i], toGain(-expected), 1e-5) << i << ", cut " << cut;
            }
        }
}

TEST(EnvelopeKernel, CoversNineTenthsOfAStepInItsTimeAndRecoversFromNaN) {
    const Samples ones(1004, 1.0f);
    const Samples halves(1004, 0.5f);
    const Samples zeros(1004, 0.0f);
    Samples out(1000);
    double state = 0.0;
    // Eight blocks of 125 share one state and must trace one curve: after 1000 samples, one second
    // at this rate, the envelope has covered 0.9 of the step.
    for (int i = 0; i < 1000; i += 125)
        capacitorEnvelopeKernel(ones.data(), ones.data(), halves.data(), &out[i], 1000, state, 125);
    EXPECT_TRUE(follows(
        out, [](int i) { return 1 - std::pow(0.1, (i + 1) / 1000.0); }, 1e-4));
    // The release time is half a second, so 500 samples remove nine tenths of what is left: 0.9
    // falls to 0.09.
    capacitorEnvelopeKernel(zeros.data(), ones.data(), halves.data(), out.data(), 1000, state, 500);
    EXPECT_NEAR(state, 0.09, 1e-4);

    Samples x = generate(1000, noise);
    // Times of zero make the envelope follow its input exactly. The call after it places a NaN
    // inside eight samples and requires a finite state at the end.
    capacitorEnvelopeKernel(x.data(), zeros.data(), zeros.data(), out.data(), 1000, state, 1000);
    EXPECT_EQ(out, x);
    x[5] = notANumber;
    capacitorEnvelopeKernel(x.data(), ones.data(), ones.data(), out.data(), 1000, state, 8);
    EXPECT_TRUE(std::isfinite(state));
}

TEST(EnvelopeKernel, MovingTimesEqualOneStepAtATimeThroughLongRisesAndFalls) {
    // Slow swings keep whole groups on one side of the envelope, and a noisy stretch turns it at every sample.
    constexpr int count = 1001;
    std::vector<float> in(count);
    for (int i = 0; i < count; ++i)
        in[i] = i < 600 ? 0.5f + 0.4f * std::sin(static_cast<float>(i) * 0.02f) : std::sin(static_cast<float>(i * i));

    struct Case {
        float attackSeconds;
        float releaseSeconds;
    };
    for (const auto [attackSeconds, releaseSeconds] : {Case{0.05f, 0.2f}, {0.2f, 0.05f}, {0.001f, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << attackSeconds << " s up, " << releaseSeconds << " s down");
        Samples attackTimes(count + 3);
        Samples releaseTimes(count + 3);
        for (int i = 0; i < count; ++i) {
            const float wobble = 1.0f + 0.5f * std::sin(static_cast<float>(i) * 0.013f);
            attackTimes[i] = attackSeconds * wobble;
            releaseTimes[i] = releaseSeconds / wobble;
        }
        constexpr float samplesPerSecond = 1000;
        std::vector<float> out(count);
        double state = 0.25;
        double expected = state;
        // The blocks are 300, 300, 300 and 101 samples long, and the time arrays advance with the
        // signal because their values change at every sample.
        for (int start = 0; start < count; start += 300)
            capacitorEnvelopeKernel(&in[start], &attackTimes[start], &releaseTimes[start], &out[start],
                                    samplesPerSecond, state, std::min(300, count - start));
        for (int i = 0; i < count; ++i) {
            // The side is chosen by comparing the input with the running double-precision envelope
            // before its update. Choosing after the update could pick the wrong time.
            const float times = in[i] > expected ? attackTimes[i] : releaseTimes[i];
            expected += (in[i] - expected) * envelopeCoefficient(times * samplesPerSecond);
            ASSERT_NEAR(out[i], expected, 1e-6) << i;
        }
        EXPECT_NEAR(state, expected, 1e-9);
    }
}

TEST(EnvelopeKernel, ASteadyTimeServesEveryStretchAsIfWorkedOutAgain) {
    // Lengths of several stretches, with a last one that is shorter and ends inside a group of eight.
    for (const int count : {1024, 700, 517}) {
        SCOPED_TRACE(testing::Message() << count << " samples");
        const Samples in = generate(count + 3, noise);
        Samples steadyTimes(count + 3, 0.004f);
        Samples movingTimes(count + 3);
        for (int i = 0; i < count; ++i)
            movingTimes[i] = 0.02f + 0.01f * std::sin(static_cast<float>(i) * 0.01f);

        constexpr float samplesPerSecond = 48000;
        // A flag tells the kernel that one time array holds a single repeated value, so its
        // coefficient can be reused. The run without the flag is the reference, and outputs and
        // state must match exactly.
        for (const SteadyEnvelopeTimes steady : {SteadyEnvelopeTimes{.attack = true}, {.release = true}}) {
            const Samples& attackTimes = steady.attack ? steadyTimes : movingTimes;
            const Samples& releaseTimes = steady.release ? steadyTimes : movingTimes;
            Samples expected(count);
            double expectedState = 0.1;
            capacitorEnvelopeKernel(in.data(), attackTimes.data(), releaseTimes.data(), expected.data(),
                                    samplesPerSecond, expectedState, count);
            Samples out(count);
            double state = 0.1;
            capacitorEnvelopeKernel(in.data(), attackTimes.data(), releaseTimes.data(), out.data(), samplesPerSecond,
                                    state, count, steady);
            EXPECT_EQ(out, expected) << "attack steady: " << steady.attack;
            EXPECT_EQ(state, expectedState);
        }
    }
}

TEST(EnvelopeKernel, GroupsThatStayOnOneSideKeepToSingleStepsAndFinite) {
    // Four samples taken as one group round in single precision: an output may lie an ulp or two from single steps,
    // but no further, and never overflows where single steps do not.
    struct Case {
        const char* name;
        double state;
        std::vector<float> in;
    };
    std::vector<float> swell(400);
    for (int i = 0; i < 400; ++i)
        swell[i] = 0.5f + 0.4f * std::sin(static_cast<float>(i) * 0.01f);
    const std::vector<Case> cases{
        {"slow swell", 0.25, swell},
        {"swing near the largest floats", -3e38, {-2.9e38f, -2.9e38f, -2.9e38f, 3e38f, 3e38f, 3e38f, 3e38f, 3e38f}},
    };
    constexpr float samplesPerSecond = 1000;
    constexpr double mostUlps = 2;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const int count = static_cast<int>(each.in.size());
        Samples attackTimes(count + 3);
        Samples releaseTimes(count + 3);
        for (int i = 0; i < count; ++i) {
            attackTimes[i] = 0.05f * (1.0f + 0.001f * static_cast<float>(i % 7));
            releaseTimes[i] = 0.2f * (1.0f + 0.001f * static_cast<float>(i % 5));
        }
        std::vector<float> out(count);
        double state = each.state;
        capacitorEnvelopeKernel(each.in.data(), attackTimes.data(), releaseTimes.data(), out.data(), samplesPerSecond,
                                state, count);

        double y = each.state;
        for (int i = 0; i < count; ++i) {
            const double x = each.in[i];
            const double attack = envelopeCoefficient(attackTimes[i] * samplesPerSecond);
            const double release = envelopeCoefficient(releaseTimes[i] * samplesPerSecond);
            // One formula for both directions. If x is above y the maximum is x and the terms
            // reduce to y + attack * (x - y); otherwise it is y and they reduce to y + release *
            // (x - y).
            y = (x * release + y * (1.0 - attack)) + std::max(x, y) * (attack - release);
            const auto single = static_cast<float>(y);
            ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;
            ASSERT_LE(std::abs(out[i] - single), mostUlps * std::abs(single) * FLT_EPSILON) << "sample " << i;
        }
    }
}

TEST(ConstantEnvelopeKernel, EqualsOneStepAtATimeWhicheverSideIsFaster) {
    constexpr int count = 101;
    std::vector<float> in(count);
    for (int i = 0; i < count; ++i)
        in[i] = std::sin(static_cast<float>(i * i));

    // The pairs let either direction be the faster one, and a coefficient of 1 makes the envelope
    // land on the input in a single step.
    for (const auto& [attack, release] : {std::pair{0.6, 0.01}, {0.01, 0.6}, {1.0, 0.2}, {0.2, 1.0}}) {
        SCOPED_TRACE(testing::Message() << attack << " up, " << release << " down");
        std::vector<float> out(count);
        double state = 0.25;
        double expected = state;
        constantEnvelopeKernel(in.data(), attack, release, out.data(), state, count);
        for (int i = 0; i < count; ++i) {
            expected += (in[i] - expected) * (in[i] > expected ? attack : release);
            ASSERT_NEAR(out[i], expected, 1e-7) << i;
        }
        EXPECT_NEAR(state, expected, 1e-12);
    }
}

TEST(SteadyInputEnvelopeKernel, EqualsOneStepAtATimeFromEitherSide) {
    // From a tiny coefficient, whose distance hardly shrinks in a block, to one that arrives at once; the lengths
    // leave a tail after the groups of four.
    struct Case {
        double state;
        float target;
        double coefficient;
        int count;
    };
    for (const auto [state, target, coefficient, count] :
         {Case{1.2, 1.0f, 5e-5, 1024}, {0.25, 0.75f, 0.01, 37}, {-3.0, 2.0f, 0.6, 101}, {2.0, -1.0f, 1.0, 9}}) {
        SCOPED_TRACE(testing::Message() << state << " to " << target << " by " << coefficient);
        std::vector<float> out(count);
        double envelope = state;
        // With a fixed input the distance to the target shrinks by the same factor each sample:
        // from 0.25 towards 0.75 by 0.01 the first output is 0.255. The state must end where the
        // single steps end, so that the next block joins on.
        steadyInputEnvelopeKernel(target, coefficient, out.data(), envelope, count);
        double expected = state;
        for (int i = 0; i < count; ++i) {
            expected += (target - expected) * coefficient;
            ASSERT_NEAR(out[i], expected, 1e-6 * std::abs(expected)) << i;
        }
        EXPECT_NEAR(envelope, expected, 1e-12);
    }
}

} // namespace
