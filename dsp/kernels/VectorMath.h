#pragma once

#include "dsp/kernels/Float4.h"
#include "dsp/math/Decibels.h"

#include <array>
#include <cfloat>
#include <cstddef>
#include <numbers>

// The elementary functions on four lanes, accurate to single precision: range reduction and a minimax
// polynomial each. They are forced inline because a call would pass the vectors through memory on Windows.

namespace simd {

/// Horner's rule, highest coefficient first.
template <typename... Coefficients>
[[gnu::always_inline]] inline Float4 polynomial(Float4 x, float highest, Coefficients... lower) {
    Float4 sum = highest;
    ((sum = sum * x + lower), ...);
    return sum;
}

/// ln 2 in two parts; the first has so few bits that its product with an exponent is exact.
inline constexpr float ln2High = 0.693359375f;
inline constexpr float ln2Low = -2.12194440e-4f;

inline constexpr int mantissaBits = 23;
inline constexpr int exponentBias = 127;

/// (e^r - 1 - r) / r^2 for |r| up to ln 2 / 2 as a polynomial in r, highest coefficient first.
inline constexpr std::array<float, 6> expTail{1.9875691e-4f, 1.3981999e-3f, 8.3334519e-3f,
                                              4.1665796e-2f, 0.16666666f,   0.5f};

/// e^r for |r| up to ln 2 / 2, where the exponential needs no range reduction.
[[gnu::always_inline]] inline Float4 expOfReduced(Float4 r) {
    Float4 tail = expTail[0];
    for (std::size_t k = 1; k < expTail.size(); ++k)
        tail = tail * r + expTail[k];
    return tail * (r * r) + r + 1.0f;
}

} // namespace simd

/// e^x. Saturates at 2.4e38 and reaches 0 below -88; NaN gives 0.
[[gnu::always_inline]] inline simd::Float4 vectorExp(simd::Float4 x) {
    using namespace simd;
    constexpr float largestArgument = 88.37626f;
    x = clamp(x, -largestArgument, largestArgument);

    // Adding the bias first makes the value positive, so that truncation is the floor.
    constexpr float largestBiased = 2 * exponentBias;
    const __m128i biased =
        _mm_cvttps_epi32(min(x * std::numbers::log2e_v<float> + (exponentBias + 0.5f), largestBiased).v);
    const Float4 n = Float4{_mm_cvtepi32_ps(biased)} - static_cast<float>(exponentBias);
    const Float4 r = x - n * ln2High - n * ln2Low;
    return expOfReduced(r) * _mm_castsi128_ps(_mm_slli_epi32(biased, mantissaBits));
}

/// Up to this magnitude `vectorExp` takes no multiple of ln 2 away.
inline constexpr float largestArgumentNearZero = 0.34f;

/// e^x for |x| up to `largestArgumentNearZero`: the bits of `vectorExp`, in half the work and sooner.
[[gnu::always_inline]] inline simd::Float4 vectorExpNearZero(simd::Float4 x) {
    return simd::expOfReduced(x);
}

/// ln x for x of at least FLT_MIN, which the caller ensures.
[[gnu::always_inline]] inline simd::Float4 vectorLogOfPositive(simd::Float4 x) {
    using namespace simd;
    // Counting the exponent from sqrt(1/2) leaves a mantissa in [sqrt(1/2), sqrt(2)) without a comparison.
    const __m128i pattern = _mm_castps_si128(x.v);
    const __m128i rootOfHalf = _mm_castps_si128(_mm_set1_ps(0.70710677f));
    const __m128i exponent = _mm_srai_epi32(_mm_sub_epi32(pattern, rootOfHalf), mantissaBits);
    const Float4 m = Float4{_mm_castsi128_ps(_mm_sub_epi32(pattern, _mm_slli_epi32(exponent, mantissaBits)))} - 1.0f;
    const Float4 e = _mm_cvtepi32_ps(exponent);

    // Even and odd coefficients apart: two short dependency chains instead of a long one.
    const Float4 square = m * m;
    const Float4 even = polynomial(square, 7.0376836e-2f, 0.11676998f, 0.14249323f, 0.20000714f, 0.3333333f);
    const Float4 odd = polynomial(square, -0.1151461f, -0.12420141f, -0.16668057f, -0.24999994f);
    return (even + odd * m) * (square * m) + e * ln2Low - square * 0.5f + m + e * ln2High;
}

/// ln x; NaN for x <= 0. Denormals count as FLT_MIN.
[[gnu::always_inline]] inline simd::Float4 vectorLog(simd::Float4 x) {
    return vectorLogOfPositive(simd::max(x, FLT_MIN)) | (x <= 0.0f);
}

/// x^y for x > 0, and 0 for every other x.
[[gnu::always_inline]] inline simd::Float4 vectorPow(simd::Float4 x, simd::Float4 y) {
    return vectorExp(y * vectorLogOfPositive(simd::max(x, FLT_MIN))) & (x > 0.0f);
}

/// sin x, for |x| up to a few thousand.
[[gnu::always_inline]] inline simd::Float4 vectorSin(simd::Float4 x) {
    using namespace simd;
    constexpr float octantsPerRadian = 1.2732395f;
    constexpr int bitTwoToSign = 29;
    const Float4 magnitude = abs(x);
    const __m128i octant = _mm_and_si128(
        _mm_add_epi32(_mm_cvttps_epi32((magnitude * octantsPerRadian).v), _mm_set1_epi32(1)), _mm_set1_epi32(~1));
    const Float4 j = _mm_cvtepi32_ps(octant);
    const Float4 r = magnitude - j * 0.78515625f - j * 2.4187565e-4f - j * 3.774895e-8f;
    const Float4 z = r * r;

    const Float4 cosine = polynomial(z, 2.4433157e-5f, -1.3887316e-3f, 4.1666646e-2f) * z * z - z * 0.5f + 1.0f;
    const Float4 sine = polynomial(z, -1.9515296e-4f, 8.332161e-3f, -0.16666655f) * z * r + r;
    const __m128i useSine = _mm_cmpeq_epi32(_mm_and_si128(octant, _mm_set1_epi32(2)), _mm_setzero_si128());
    const Float4 lowerHalf = _mm_castsi128_ps(_mm_slli_epi32(octant, bitTwoToSign));
    return select(_mm_castsi128_ps(useSine), sine, cosine) ^ signBit(x ^ lowerHalf);
}

[[gnu::always_inline]] inline simd::Float4 vectorAtan(simd::Float4 x) {
    using namespace simd;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float tanThreeEighthsPi = 2.4142137f;
    constexpr float tanEighthPi = 0.41421357f;
    const Float4 a = abs(x);
    const Float4 steep = a > tanThreeEighthsPi;
    const Float4 middle = a > tanEighthPi;
    const Float4 r =
        select(steep, -1.0f, select(middle, a - 1.0f, a)) / select(steep, a, select(middle, a + 1.0f, 1.0f));
    const Float4 base = select(steep, pi / 2, middle & (pi / 4));
    const Float4 z = r * r;
    return (base + (polynomial(z, 8.0537446e-2f, -0.13877685f, 0.19977711f, -0.3333295f) * z * r + r)) ^ signBit(x);
}

namespace simd {

/// 20 log10 |x| down to -200 dB; NaN counts as silence.
[[gnu::always_inline]] inline Float4 gainToDbUnfloored(Float4 x) {
    constexpr float dbPerNeper = 8.685889f;
    return vectorLogOfPositive(max(abs(x), silenceGain)) * dbPerNeper;
}

/// 20 log10 |x|, at least `silenceDb`.
[[gnu::always_inline]] inline Float4 gainToDb(Float4 x) {
    return max(gainToDbUnfloored(x), silenceDb);
}

[[gnu::always_inline]] inline Float4 dbToGain(Float4 dB) {
    return vectorExp(dB * static_cast<float>(nepersPerDb));
}

} // namespace simd
