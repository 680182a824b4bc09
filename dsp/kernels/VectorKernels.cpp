/*
 * Most kernels here put one four-lane expression in a lambda and leave the loop to
 * `simd::transform`, which loads a group in full before storing it. Table look-up runs its own
 * loop, because its scale and gain change between segments and it must stop exactly at `count`. No
 * kernel keeps state between calls.
 */
#include "dsp/kernels/VectorKernels.h"

#include "dsp/kernels/VectorMath.h"

#include <algorithm>
#include <array>

using simd::Float4;

namespace {

/// 1 - e^(-x). Near zero the difference would cancel, so the series takes over there.
[[gnu::always_inline]] inline Float4 oneMinusExpOfNegative(Float4 x) {
    constexpr float seriesLimit = 0.25f;
    // Both forms are computed and the mask picks one per lane. For x = 0.1 the series x - x^2/2 +
    // x^3/6 - ... gives 0.09516 without subtracting from 1.
    const Float4 series = simd::polynomial(x, -1.0f / 720, 1.0f / 120, -1.0f / 24, 1.0f / 6, -0.5f, 1.0f) * x;
    return select(abs(x) < seriesLimit, series, 1.0f - vectorExp(-x));
}

} // namespace

void vectorFill(float value, float* out, int count) {
    simd::transform(out, count, [value] { return Float4{value}; });
}

void vectorAdd(const float* a, const float* b, float* out, int count) {
    const auto sum = [](Float4 x, Float4 y) { return x + y; };
    simd::transform(out, count, sum, a, b);
}

void vectorMultiply(const float* a, const float* b, float* out, int count) {
    const auto product = [](Float4 x, Float4 y) { return x * y; };
    simd::transform(out, count, product, a, b);
}

void vectorScale(const float* a, float gain, float* out, int count) {
    const auto scaled = [gain](Float4 x) { return x * gain; };
    simd::transform(out, count, scaled, a);
}

void vectorMultiplyAdd(const float* a, const float* b, const float* c, float* out, int count) {
    const auto productAndSum = [](Float4 x, Float4 y, Float4 z) { return x * y + z; };
    simd::transform(out, count, productAndSum, a, b, c);
}

void vectorScaleAdd(const float* a, float gain, const float* c, float* out, int count) {
    const auto scaledAndSum = [gain](Float4 x, Float4 z) { return x * gain + z; };
    simd::transform(out, count, scaledAndSum, a, c);
}

void vectorClamp(const float* in, float low, float high, float* out, int count) {
    const auto limited = [low, high](Float4 x) { return clamp(x, low, high); };
    simd::transform(out, count, limited, in);
}

void vectorAmplToDb(const float* in, float* out, int count) {
    const auto level = [](Float4 x) { return simd::gainToDb(x); };
    simd::transform(out, count, level, in);
}

void vectorDbToAmpl(const float* in, float* out, int count) {
    const auto gain = [](Float4 dB) { return simd::dbToGain(dB); };
    simd::transform(out, count, gain, in);
}

void vectorAmplGcToDb(const float* in, float* out, int count) {
    // Removing 0.75 leaves a gain of 0.25, or -12.04 dB, negated to a reduction of 12.04. Removing
    // everything leaves 0, which the floor in `gainToDb` keeps finite.
    const auto reduction = [](Float4 removed) { return -simd::gainToDb(1.0f - removed); };
    simd::transform(out, count, reduction, in);
}

void vectorDbToAmplGc(const float* in, float* out, int count) {
    // The factor turns 10^(-dB / 20) into e^(-x): 6.02 dB becomes 0.693, above the series limit,
    // and gives 0.5.
    const auto removed = [](Float4 dB) { return oneMinusExpOfNegative(dB * static_cast<float>(nepersPerDb)); };
    simd::transform(out, count, removed, in);
}

void vectorTableLookup(const float* table, float bias, int offset, float scale, int mask, const float* in,
                       const float* segmentScales, const float* segmentGains, const int* segmentLengths, float* out,
                       int count) {
    const auto lookUp = [&](Float4 x, float segmentScale, float segmentGain) {
        const Float4 position = x * scale * segmentScale - bias;
        // Truncation would make the fraction negative below zero. With offset 0 and mask 7,
        // position -0.25 gives whole -1, index 7 and fraction 0.75. Indices wrap like this only if
        // the mask is a power of two less one.
        const Float4 whole = floor(position);
        const __m128i indices =
            _mm_and_si128(_mm_sub_epi32(_mm_cvttps_epi32(whole.v), _mm_set1_epi32(offset)), _mm_set1_epi32(mask));
        alignas(__m128i) std::array<int, simd::lanes> k{};
        _mm_store_si128(reinterpret_cast<__m128i*>(k.data()), indices);
        const Float4 below = _mm_setr_ps(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
        // The upper neighbour is not masked, so with mask 7 index 7 reads entry 8, the extra one
        // at the end of the table.
        const Float4 above = _mm_setr_ps(table[k[0] + 1], table[k[1] + 1], table[k[2] + 1], table[k[3] + 1]);
        return (below + (above - below) * (position - whole)) * segmentGain;
    };

    for (int segment = 0, i = 0; i < count; ++segment) {
        // The lengths must add up to at least `count`, or the loop runs past the segment arrays. A
        // last segment that is too long is cut, and an empty one is skipped.
        const int end = std::min(i + segmentLengths[segment], count);
        for (; i + simd::lanes <= end; i += simd::lanes)
            store(out + i, lookUp(simd::load(in + i), segmentScales[segment], segmentGains[segment]));
        // Single samples go through the same four-lane arithmetic and keep lane 0, so the place
        // where a segment ends does not change the bits.
        for (; i < end; ++i)
            out[i] = lookUp(in[i], segmentScales[segment], segmentGains[segment]).first();
    }
}
