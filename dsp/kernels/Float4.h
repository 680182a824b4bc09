#pragma once

#include <emmintrin.h>

/// Four-lane SSE2 arithmetic that reads like scalar code.
namespace simd {

inline constexpr int lanes = 4;

/// `count` taken up to whole groups of four.
constexpr int padded(int count) {
    return (count + lanes - 1) & ~(lanes - 1);
}

/// Four floats. A scalar converts to four copies of itself; a comparison gives a mask with all bits set in
/// the lanes where it holds.
struct Float4 {
    __m128 v;

    Float4() = default;
    Float4(__m128 value) : v(value) {}
    Float4(float value) : v(_mm_set1_ps(value)) {}

    float first() const { return _mm_cvtss_f32(v); }
};

/// Loads and stores need no alignment; on aligned addresses they cost no more than the aligned forms.
inline Float4 load(const float* from) {
    return _mm_loadu_ps(from);
}
inline void store(float* to, Float4 x) {
    _mm_storeu_ps(to, x.v);
}

inline Float4 operator+(Float4 a, Float4 b) {
    return _mm_add_ps(a.v, b.v);
}
inline Float4 operator-(Float4 a, Float4 b) {
    return _mm_sub_ps(a.v, b.v);
}
inline Float4 operator*(Float4 a, Float4 b) {
    return _mm_mul_ps(a.v, b.v);
}
inline Float4 operator/(Float4 a, Float4 b) {
    return _mm_div_ps(a.v, b.v);
}
inline Float4 operator&(Float4 a, Float4 b) {
    return _mm_and_ps(a.v, b.v);
}
inline Float4 operator|(Float4 a, Float4 b) {
    return _mm_or_ps(a.v, b.v);
}
inline Float4 operator^(Float4 a, Float4 b) {
    return _mm_xor_ps(a.v, b.v);
}
inline Float4 operator-(Float4 a) {
    return a ^ Float4 { -0.0f };
}

inline Float4 operator<(Float4 a, Float4 b) {
    return _mm_cmplt_ps(a.v, b.v);
}
inline Float4 operator<=(Float4 a, Float4 b) {
    return _mm_cmple_ps(a.v, b.v);
}
inline Float4 operator>(Float4 a, Float4 b) {
    return _mm_cmpgt_ps(a.v, b.v);
}
inline Float4 operator>=(Float4 a, Float4 b) {
    return _mm_cmpge_ps(a.v, b.v);
}
inline Float4 equal(Float4 a, Float4 b) {
    return _mm_cmpeq_ps(a.v, b.v);
}
inline Float4 notEqual(Float4 a, Float4 b) {
    return _mm_cmpneq_ps(a.v, b.v);
}

/// Where a lane of `x` is NaN, these give the bound: put the signal first.
inline Float4 min(Float4 x, Float4 bound) {
    return _mm_min_ps(x.v, bound.v);
}
inline Float4 max(Float4 x, Float4 bound) {
    return _mm_max_ps(x.v, bound.v);
}
inline Float4 clamp(Float4 x, Float4 low, Float4 high) {
    return min(max(x, low), high);
}

inline Float4 signBit(Float4 x) {
    return x & Float4{-0.0f};
}
inline Float4 abs(Float4 x) {
    return _mm_andnot_ps(_mm_set1_ps(-0.0f), x.v);
}
inline Float4 sqrt(Float4 x) {
    return _mm_sqrt_ps(x.v);
}

/// For |x| below 2^31.
inline Float4 floor(Float4 x) {
    const Float4 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(x.v));
    return truncated - ((truncated > x) & Float4{1.0f});
}

inline Float4 select(Float4 mask, Float4 ifSet, Float4 otherwise) {
    return (mask & ifSet) | Float4{_mm_andnot_ps(mask.v, otherwise.v)};
}

/// Moves each lane up by `count` lanes, to a later sample. Zeros come in.
template <int count>
inline Float4 shiftedUp(Float4 x) {
    return _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(x.v), count * sizeof(float)));
}

/// Four copies of the highest lane.
inline Float4 lastLane(Float4 x) {
    return _mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(3, 3, 3, 3));
}

/// A mask as four bits, lane 0 lowest.
inline int bits(Float4 mask) {
    return _mm_movemask_ps(mask.v);
}
inline bool any(Float4 mask) {
    return bits(mask) != 0;
}
inline bool all(Float4 mask) {
    return bits(mask) == (1 << lanes) - 1;
}

/// out = function(inputs...) in groups of four, so up to three samples past `count` are read and written.
/// `out` may be one of the inputs.
///
///     simd::transform(out, n, [](Float4 x, Float4 g) { return x * g; }, in, gain);
template <typename Function, typename... Inputs>
inline void transform(float* out, int count, Function function, const Inputs*... inputs) {
#pragma GCC unroll 2
    for (int i = 0; i < count; i += lanes)
        store(out + i, function(load(inputs + i)...));
}

} // namespace simd
