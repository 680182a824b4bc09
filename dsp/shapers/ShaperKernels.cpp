/*
 * Computes seven of the shaper curves on four samples at once, by handing `simd::transform` a
 * function of a `Float4`. Since lanes cannot branch apart, the pieces of a curve are joined by
 * min, clamp or select.
 */
#include "dsp/shapers/ShaperKernels.h"

#include "dsp/kernels/VectorMath.h"

#include <numbers>

namespace {

using simd::Float4;

constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;

Float4 rectified(Float4 x) {
    // An input of 0.5 gives 0.5 * 1.5 = 0.75. The curve is level at 1, so the cut-off there leaves
    // no corner.
    const Float4 m = simd::min(simd::abs(x), 1.0f);
    return m * (2.0f - m);
}

Float4 cubic(Float4 x) {
    const Float4 c = simd::clamp(x, -1.0f, 1.0f);
    return c * (1.5f - 0.5f * c * c);
}

// Every piece is computed for every lane; a bend that overflows far outside its range is dropped
// by the select.
Float4 tubeCurve(Float4 x) {
    const Float4 lower = simd::select(x < tube::floorEnd, tube::floorLevel, tube::bend(x));
    const Float4 upper = simd::select(x < tube::ceilingStart, tube::parabola(x), tube::ceilingLevel);
    return simd::select(x < tube::bendEnd, lower, upper);
}

} // namespace

void vectorClipArcTanFast(const float* in, float* out, int count) {
    // Half pi inside and its inverse outside give a slope of 1 at the origin and limits of -1 and
    // 1.
    simd::transform(
        out, count, [](Float4 x) { return vectorAtan(x * halfPi) * (1.0f / halfPi); }, in);
}

void vectorClipDivAbsFast(const float* in, float* out, int count) {
    simd::transform(
        out, count, [](Float4 x) { return x / (simd::abs(x) + 1.0f); }, in);
}

void vectorClipSineFast(const float* in, float* out, int count) {
    simd::transform(
        out, count, [](Float4 x) { return vectorSin(simd::clamp(x, -1.0f, 1.0f) * halfPi); }, in);
}

void vectorClipPolynomeOrder2Fast(const float* in, float* out, int count) {
    // `rectified` is never negative, so or-ing in the sign bit is enough: -0.5 gives -0.75.
    simd::transform(
        out, count, [](Float4 x) { return rectified(x) | simd::signBit(x); }, in);
}

void vectorClipPolynomeOrder3Fast(const float* in, float* out, int count) {
    simd::transform(out, count, cubic, in);
}

void vectorClipTubeFast(const float* in, float* out, int count) {
    simd::transform(out, count, tubeCurve, in);
}

void vectorClipRectifyFast(const float* in, float* out, int count) {
    simd::transform(out, count, rectified, in);
}
