/*
 * Shapes a block through one of two interchangeable kernels, the exponential or the power curve.
 * `process` picks the kernel by `function`, pulls the strength and then runs the kernel over the
 * block, or over a single sample when neither input varies. Each kernel has a shortcut for a
 * constant strength and otherwise reads a strength per sample.
 */
#include "dsp/levels/TransferCurveProcessor.h"

#include "dsp/kernels/VectorMath.h"

#include <array>

using simd::Float4;

namespace {

constexpr float steepestCurve = 15.0f;
// Keeps k above zero at strength 0, where the curve would otherwise be 0 / 0. With k = 0.01 it is
// almost a straight line.
constexpr float flattestExpCurve = 0.01f;

/// The strength at which the power curve is x^5.5, which needs no logarithm.
constexpr float strengthOfRootForm = 0.3f;

void bendExponentially(const float* in, const wave::Block& strength, float* out, int count) {
    const auto steepness = [](Float4 s) { return s * steepestCurve + flattestExpCurve; };
    // With a constant strength the divisor e^k - 1 is the same for the whole block and is worked
    // out once.
    if (strength.isConstant) {
        const Float4 k = steepness(strength[0]);
        const auto curve = [k, top = vectorExp(k) - 1.0f](Float4 x) { return (vectorExp(k * x) - 1.0f) / top; };
        simd::transform(out, count, curve, in);
    } else {
        const auto curve = [&](Float4 x, Float4 s) {
            const Float4 k = steepness(s);
            return (vectorExp(k * x) - 1.0f) / (vectorExp(k) - 1.0f);
        };
        simd::transform(out, count, curve, in, strength.samples);
    }
}

void bendByPower(const float* in, const wave::Block& strength, float* out, int count) {
    // 0.3 x 15 + 1 = 5.5, and x^5.5 is x^4 times x times the root of x.
    if (strength.isConstantAt(strengthOfRootForm)) {
        const auto curve = [](Float4 signedX) {
            // Negative input must become 0 here, or the root would give NaN.
            const Float4 x = max(signedX, 0.0f);
            const Float4 square = x * x;
            return square * square * x * sqrt(x);
        };
        simd::transform(out, count, curve, in);
    } else {
        const auto curve = [](Float4 x, Float4 s) { return vectorPow(x, s * steepestCurve + 1.0f); };
        simd::transform(out, count, curve, in, strength.samples);
    }
}

} // namespace

void TransferCurveProcessor::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const auto bend = function == Function::exp ? bendExponentially : bendByPower;
    const wave::Block& strengths = strength.pull(numSamples);
    if (!in.isConstant || !strengths.isConstant)
        return bend(in.samples, strengths, out, numSamples);

    // Has room for a full vector, though just the first value is used.
    std::array<float, simd::lanes> group{};
    bend(in.samples, strengths, group.data(), 1);
    deliverConstant(group[0], numSamples);
}
