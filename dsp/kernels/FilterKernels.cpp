/*
 * Runs FIR filters, halfband rate changers and short recursive filters over blocks of samples. The
 * plain FIR and the halfband kernels hand a write step to a group summer, which makes whole groups
 * of outputs and returns how many; a scalar loop then finishes the block with the same additions
 * in the same order. The FIR kernels keep no state: they read history from the memory in front of
 * the block, so the caller must have it there. The recursive kernels load four state values, run
 * sample by sample and store the values back for the next block.
 */
#include "dsp/kernels/FilterKernels.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/WideVectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using simd::Float4;
using simd::lanes;

namespace {

// Both recursive kernels carry four values, in different orders: x1, x2, y1, y2 for a biquad, and
// x1, y1 of each branch in turn for the allpass pair.
constexpr int stateSize = 4;
// In the order b0, b1, b2, a1, a2. It is also the stride of the single-precision sets, which lie
// packed.
constexpr int biquadCoefficients = 5;

// One bad value clears all of them, since a NaN left in a recursion would feed every later output.
// The check runs once at the end of a block, so outputs already written keep what they got.
template <typename T>
void clearUnlessFinite(T* state, int count) {
    if (!std::all_of(state, state + count, [](T value) { return std::isfinite(value); }))
        std::fill_n(state, count, T{});
}

/// Hands `emit` the sums of taps[k] x window[i + step x k] for `groups` groups of four i, one tap at a time.
/// Symmetric taps, taps[k] = taps[numTaps - 1 - k], first add the two samples that share a tap, which halves the
/// products.
template <int groups, int step, bool symmetric, typename Emit>
[[gnu::always_inline]] inline void sumGroups(const float* window, const float* taps, int numTaps, int first,
                                             Emit emit) {
    std::array<Float4, groups> sums{};
    const float* start = window + first;
    const float* mirror = start + step * (numTaps - 1);
    // With five symmetric taps, tap 0 takes samples 0 and 4 and tap 1 takes 1 and 3. Sample 2 has
    // no partner and is added after the loop, as pairing it with itself would count it twice.
    const int distinctTaps = symmetric ? numTaps / 2 : numTaps;
    for (int k = 0; k < distinctTaps; ++k) {
        const Float4 tap = taps[k];
#pragma GCC unroll 8
        for (int g = 0; g < groups; ++g) {
            Float4 x = simd::load(start + g * lanes + step * k);
            if constexpr (symmetric)
                x = x + simd::load(mirror + g * lanes - step * k);
            sums[g] = sums[g] + x * tap;
        }
    }
    if (symmetric && numTaps % 2 != 0) {
        const int middle = numTaps / 2;
#pragma GCC unroll 8
        for (int g = 0; g < groups; ++g)
            sums[g] = sums[g] + simd::load(start + g * lanes + step * middle) * taps[middle];
    }
#pragma GCC unroll 8
    // The input of this run has all been read by now, but the next run reads up to numTaps - 1 of
    // the same samples again, so the outputs must not overwrite the input.
    for (int g = 0; g < groups; ++g)
        emit(first + g * lanes, sums[g]);
}

/// The same for all whole groups below `count`; returns how many outputs that made. Eight sums at once keep
/// the adders busy, and each adds its taps in the same order as `sumOne`.
template <int step, bool symmetric, typename Emit>
int sumWholeGroups(const float* window, const float* taps, int numTaps, int count, Emit emit) {
    // For a count of 55 this makes 32, then 16, then 4 outputs and returns 52; the last three are
    // left to the caller.
    int i = 0;
    for (; i + 8 * lanes <= count; i += 8 * lanes)
        sumGroups<8, step, symmetric>(window, taps, numTaps, i, emit);
    for (; i + 4 * lanes <= count; i += 4 * lanes)
        sumGroups<4, step, symmetric>(window, taps, numTaps, i, emit);
    for (; i + lanes <= count; i += lanes)
        sumGroups<1, step, symmetric>(window, taps, numTaps, i, emit);
    return i;
}

// Where the processor has AVX, the symmetric kernels run eight lanes wide. Each lane adds the same products in the
// same order as the four-lane code and `sumOne`.
#ifdef NOCTA_WIDE_VECTORS
/// `sumGroups` for symmetric taps and a step of 1, in `groups` groups of eight.
template <int groups, typename Emit>
[[gnu::target("avx"), gnu::always_inline]] inline void sumWideGroups(const float* window, const float* taps,
                                                                     int numTaps, int first, Emit emit) {
    constexpr int wide = 2 * lanes;
    __m256 sums[groups]; // NOLINT(modernize-avoid-c-arrays): a std::array would drop the vector's alignment
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g)
        sums[g] = _mm256_setzero_ps();
    const float* start = window + first;
    const float* mirror = start + (numTaps - 1);
    for (int k = 0; k < numTaps / 2; ++k) {
        const __m256 tap = _mm256_set1_ps(taps[k]);
#pragma GCC unroll 8
        for (int g = 0; g < groups; ++g) {
            const __m256 x =
                _mm256_add_ps(_mm256_loadu_ps(start + g * wide + k), _mm256_loadu_ps(mirror + g * wide - k));
            sums[g] = _mm256_add_ps(sums[g], _mm256_mul_ps(x, tap));
        }
    }
    if (numTaps % 2 != 0) {
        const int middle = numTaps / 2;
        const __m256 tap = _mm256_set1_ps(taps[middle]);
#pragma GCC unroll 8
        for (int g = 0; g < groups; ++g)
            sums[g] = _mm256_add_ps(sums[g], _mm256_mul_ps(_mm256_loadu_ps(start + g * wide + middle), tap));
    }
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
        // Split into halves so that one `emit` serves both widths; the low half holds the earlier
        // outputs.
        emit(first + g * wide, Float4{_mm256_castps256_ps128(sums[g])});
        emit(first + g * wide + lanes, Float4{_mm256_extractf128_ps(sums[g], 1)});
    }
}

template <typename Emit>
[[gnu::target("avx")]] int sumWideWholeGroups(const float* window, const float* taps, int numTaps, int count,
                                              Emit emit) {
    constexpr int wide = 2 * lanes;
    int i = 0;
    for (; i + 8 * wide <= count; i += 8 * wide)
        sumWideGroups<8>(window, taps, numTaps, i, emit);
    for (; i + 4 * wide <= count; i += 4 * wide)
        sumWideGroups<4>(window, taps, numTaps, i, emit);
    for (; i + wide <= count; i += wide)
        sumWideGroups<1>(window, taps, numTaps, i, emit);
    return i;
}
#endif

/// `sumWholeGroups` for symmetric taps and a step of 1, eight lanes wide where the processor can.
template <typename Emit>
int sumSymmetricWholeGroups(const float* window, const float* taps, int numTaps, int count, Emit emit) {
    int done = 0;
#ifdef NOCTA_WIDE_VECTORS
    if (hasWideVectors)
        done = sumWideWholeGroups(window, taps, numTaps, count, emit);
#endif
    // The four-lane code starts at the first output not yet made, so its indices are shifted back
    // by `done`. Of 55 outputs, the wide code makes 48 and this call 4. Without AVX, `done` is 0
    // and this call makes all the groups.
    return done + sumWholeGroups<1, true>(window + done, taps, numTaps, count - done,
                                          [&](int i, Float4 sum) { emit(done + i, sum); });
}

// One output, for the tail of a block. The order of additions must stay that of `sumGroups`, or
// the rounding of a sample would depend on where the block ends.
template <int step, bool symmetric>
float sumOne(const float* window, const float* taps, int numTaps) {
    float sum = 0.0f;
    const int distinctTaps = symmetric ? numTaps / 2 : numTaps;
    for (int k = 0; k < distinctTaps; ++k)
        sum += (symmetric ? window[step * k] + window[step * (numTaps - 1 - k)] : window[step * k]) * taps[k];
    if (symmetric && numTaps % 2 != 0)
        sum += window[step * (numTaps / 2)] * taps[numTaps / 2];
    return sum;
}

/// `outputs` dot products of the taps with windows two samples apart.
template <int outputs>
[[gnu::always_inline]] inline void decimateRun(const float* window, const float* taps, int numTaps, float* out) {
    std::array<Float4, outputs> sums{};
    // Here the lanes run along the taps, not the outputs. With 11 taps, eight go through the lanes
    // and three are added singly below.
    const int wholeTaps = numTaps & ~(lanes - 1);
    for (int k = 0; k < wholeTaps; k += lanes) {
        const Float4 group = simd::load(taps + k);
#pragma GCC unroll 8
        for (int j = 0; j < outputs; ++j)
            sums[j] = sums[j] + simd::load(window + 2 * j + k) * group;
    }
#pragma GCC unroll 8
    for (int j = 0; j < outputs; ++j) {
        // Adds the four lanes into one: first 0 + 2 and 1 + 3, then those two sums.
        const Float4 pairs = sums[j] + _mm_movehl_ps(sums[j].v, sums[j].v);
        out[j] = (pairs + _mm_shuffle_ps(pairs.v, pairs.v, 1)).first();
    }
    for (int k = wholeTaps; k < numTaps; ++k)
        for (int j = 0; j < outputs; ++j)
            out[j] += window[2 * j + k] * taps[k];
}

// Direct form I: the state holds past inputs and outputs rather than inner sums, so it keeps its
// meaning when the coefficients change between segments. There is no a0, so each set must already
// be divided by it. The segment lengths must add up to at least `count`, or the loop reads past
// them; an excess is cut off, so lengths 64 and 64 with a count of 100 run 64 and 36 samples.
// `out` may be `in`, as each sample is read before its place is written.
template <typename T>
void runBiquadSegments(const float* in, float* out, int count, const int* segmentLengths, const T* coefficients,
                       int stride, T* state) {
    T x1 = state[0];
    T x2 = state[1];
    T y1 = state[2];
    T y2 = state[3];
    for (int segment = 0, i = 0; i < count; ++segment) {
        std::array<T, biquadCoefficients> c{};
        std::copy_n(coefficients + segment * stride, c.size(), c.begin());
        const auto [b0, b1, b2, a1, a2] = c;
        for (const int end = std::min(i + segmentLengths[segment], count); i < end; ++i) {
            // The newest output comes last, which leaves one product and one sum on the critical path.
            const T x = in[i];
            const T y = b0 * x + b1 * x1 + b2 * x2 - a2 * y2 - a1 * y1;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[i] = static_cast<float>(y);
        }
    }
    std::ranges::copy(std::array{x1, x2, y1, y2}, state);
    clearUnlessFinite(state, stateSize);
}

} // namespace

// The step of -1 walks back in time: output i is the sum of taps[k] x in[i - k], so numTaps - 1
// samples must lie in front of `in`.
void vectorFirFilter(const float* in, float* out, int count, const float* taps, int numTaps) {
    const auto write = [out](int i, Float4 sum) { store(out + i, sum); };
    for (int i = sumWholeGroups<-1, false>(in, taps, numTaps, count, write); i < count; ++i)
        out[i] = sumOne<-1, false>(in + i, taps, numTaps);
}

// With both pointers aligned, the padded count makes the filter read and write beyond `count`, so
// both blocks must have room for the padding. Otherwise exactly `count` samples are written.
void vectorFirFilterAligned(const float* in, float* out, int count, const float* taps, int numTaps) {
    const auto isAligned = [](const float* p) { return reinterpret_cast<std::uintptr_t>(p) % sizeof(Float4) == 0; };
    vectorFirFilter(in, out, isAligned(in) && isAligned(out) ? simd::padded(count) : count, taps, numTaps);
}

// `newest` is the newest sample of output 0; output j reads up to newest[2j]. Unlike in
// `vectorFirFilter`, taps[0] meets the oldest sample: with three taps, output 1 is newest[0]
// taps[0] + newest[1] taps[1] + newest[2] taps[2].
void vectorFirDecimate2(const float* newest, const float* taps, int numTaps, float* out, int numOut) {
    constexpr int run = 8;
    const float* window = newest - (numTaps - 1);
    int j = 0;
    for (; j + run <= numOut; j += run)
        decimateRun<run>(window + 2 * j, taps, numTaps, out + j);
    for (; j < numOut; ++j)
        decimateRun<1>(window + 2 * j, taps, numTaps, out + j);
}

void halfbandDecimateKernel(const float* evenEnd, const float* oddEnd, const float* taps, int numTaps, float* out,
                            int count) {
    constexpr float centreTap = 0.5f;
    // With four taps and a count of 8, output 0 takes oddEnd[-12] to oddEnd[-9] and evenEnd[-10].
    // If each even sample precedes its odd one, these lie at times -23, -21, -19, -17 and -20, so
    // the centre sits in the middle. Changing one offset alone breaks that symmetry.
    const float* window = oddEnd - count - numTaps;
    const float* centre = evenEnd - count - numTaps / 2;
    const auto write = [out, centre](int j, Float4 odd) { store(out + j, odd + simd::load(centre + j) * centreTap); };
    for (int j = sumSymmetricWholeGroups(window, taps, numTaps, count, write); j < count; ++j)
        out[j] = sumOne<1, true>(window + j, taps, numTaps) + centre[j] * centreTap;
}

void halfbandInterpolateKernel(const float* historyEnd, const float* taps, int numTaps, float* out, int count) {
    const float* window = historyEnd - count - (numTaps - 1);
    // With four taps, output pair j is window[j + 1] itself and then the value halfway to window[j
    // + 2]. The even output is a plain copy, so the taps must sum to 1 for a constant input to
    // come out constant.
    const float* centre = window + numTaps / 2 - 1;
    const auto interleave = [out, centre](int j, Float4 odd) {
        const Float4 even = simd::load(centre + j);
        simd::store(out + 2 * j, _mm_unpacklo_ps(even.v, odd.v));
        simd::store(out + 2 * j + lanes, _mm_unpackhi_ps(even.v, odd.v));
    };
    for (int j = sumSymmetricWholeGroups(window, taps, numTaps, count, interleave); j < count; ++j) {
        out[2 * j] = centre[j];
        out[2 * j + 1] = sumOne<1, true>(window + j, taps, numTaps);
    }
}

void vectorBiquadSegmentsDouble(const float* in, float* out, int count, const int* segmentLengths,
                                const double* coefficients, int stride, double* state) {
    runBiquadSegments(in, out, count, segmentLengths, coefficients, stride, state);
}

void vectorBiquadSegments(const float* in, float* out, int count, const int* segmentLengths, const float* coefficients,
                          float* state) {
    runBiquadSegments(in, out, count, segmentLengths, coefficients, biquadCoefficients, state);
}

void allpassPairKernel(const float* in0, const float* in1, float* out0, float* out1, int count, float a0, float a1,
                       float* state) {
    // The recurrence is serial in time, so the lanes carry the two branches instead.
    const auto pair = [](float first, float second) { return Float4{_mm_setr_ps(first, second, 0.0f, 0.0f)}; };
    const auto second = [](Float4 both) { return Float4{_mm_shuffle_ps(both.v, both.v, 1)}.first(); };
    const Float4 a = pair(a0, a1);
    Float4 x1 = pair(state[0], state[2]);
    Float4 y1 = pair(state[1], state[3]);
    for (int i = 0; i < count; ++i) {
        const Float4 x = pair(in0[i], in1[i]);
        // A first-order allpass, y = a (x - y1) + x1. With a = 0.5, an impulse of 1 gives 0.5,
        // then 0.5 (0 - 0.5) + 1 = 0.75, then -0.375.
        y1 = a * (x - y1) + x1;
        x1 = x;
        out0[i] = y1.first();
        out1[i] = second(y1);
    }
    // Interleaves the lanes back into the order in which the state was loaded: x1 and y1 of the
    // first branch, then of the second.
    store(state, Float4{_mm_unpacklo_ps(x1.v, y1.v)});
    clearUnlessFinite(state, stateSize);
}
