/*
 * Evaluates the shaper curves for a given power and bias, and chooses the class that runs them.
 * `evaluate` splits a sample into sign and magnitude, passes the magnitude through `curve` and
 * puts the sign back, so most curves are written for positive input alone. `process` does this one
 * sample at a time. `createWaveShaper` binds a curve to its vector kernel where there is one.
 */
#include "dsp/shapers/WaveShaper.h"

#include "dsp/shapers/ShaperKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using TransferFunction = WaveShaper::TransferFunction;

constexpr double halfPi = std::numbers::pi / 2.0;

double tubeCurve(double x) {
    if (x < tube::floorEnd)
        return tube::floorLevel;
    if (x < tube::bendEnd)
        return tube::bend(x);
    return x < tube::ceilingStart ? tube::parabola(x) : tube::ceilingLevel;
}

/// A biased square law, cut off below -12.5, into a cubic clipper that ends at 10.
double triodeCurve(double x) {
    // At rest the grid is 0.5, which makes the plate and the output 0. The plate reaches 1 at an x
    // of about 7.9, for an output of 10; below -12.5 the grid is 0 and the output stays near
    // -7.93.
    const double grid = std::max(0.04 * x + 0.5, 0.0);
    const double plate = std::clamp((grid * grid - 0.25) * 2.4038448, -1.0, 1.0);
    return plate * (15.0 - 5.0 * plate * plate);
}

/// The magnitude of the output for an input of magnitude `a`. Only the valve curves need its sign.
///
/// In double precision: the clipper measures the slope at -116 dB, where a float would cancel out.
double curve(TransferFunction function, double a, double sign) {
    // The sine and the polynomials peak at 1 with a value of 1, and would fall again beyond it.
    const double m = std::min(a, 1.0);
    switch (function) {
    case TransferFunction::arcTan:
        return std::atan(halfPi * a) / halfPi;
    case TransferFunction::exp:
        return std::tanh(a / 2.0); // The logistic curve 2 / (1 + e^-a) - 1.
    case TransferFunction::divAbs:
        return a / (a + 1.0);
    case TransferFunction::divRootSquare:
        return a / std::sqrt(a * a + 1.0);
    case TransferFunction::tanHyperbolic:
        return std::tanh(a);
    case TransferFunction::errorFunction:
        return std::erf(a / (2.0 * std::numbers::inv_sqrtpi)); // Scaled to a slope of 1 at the origin.
    case TransferFunction::sine:
        return std::sin(halfPi * m);
    case TransferFunction::polynomeOrder2:
    case TransferFunction::rectify:
        return m * (2.0 - m);
    case TransferFunction::polynomeOrder3:
        return m * (1.5 - 0.5 * m * m);
    case TransferFunction::polynomeOrder4:
        return m * (4.0 - m * m * m) / 3.0;
    case TransferFunction::polynomeOrder5:
        return m * (1.25 - 0.25 * m * m * m * m);
    case TransferFunction::tube:
        // `sign * a` gives the curve its signed input. The outer sign cancels the one `evaluate`
        // applies: -2 reads -1.175451, returns 1.175451, and ends as -1.175451 again.
        return sign * tubeCurve(sign * a);
    case TransferFunction::triode:
        return sign * triodeCurve(sign * a);
    }
    return a;
}

double raised(double x, double power) {
    return power == 1.0 ? x : std::pow(x, power);
}

} // namespace

float WaveShaper::evaluate(float x, TransferFunction function, float power, float bias) {
    // Zero would otherwise count as negative below, and be scaled by the bias.
    if (x == 0.0f)
        return 0.0f;
    const double sign = x > 0.0f ? 1.0 : -1.0;
    // The bias multiplies a negative input and divides its output, so it moves the limit but not
    // the slope at the origin. With `divAbs`, power 1 and bias 2, an x of -1 gives -(2 / 3) / 2,
    // about -0.33, while 1 gives 0.5. It must not be 0.
    const double scale = x > 0.0f ? 1.0 : bias;
    // The power is undone after the curve and sets how sharp the knee is. With `divAbs` and power
    // 2, an x of 1 gives the root of 1 / 2, about 0.71, as `divRootSquare` does with power 1.
    const double magnitude = raised(curve(function, raised(std::abs(x) * scale, power), sign), 1.0 / power) / scale;
    return static_cast<float>(function == TransferFunction::rectify ? magnitude : sign * magnitude);
}

// Each sample is read before its result is written, so `in` and `out` may be the same buffer.
void WaveShaper::process(const float* in, float* out, int numSamples) const {
    std::transform(in, in + numSamples, out, [this](float x) { return evaluate(x); });
}

// The kernels have power and bias fixed at 1. Functions without one fall to the default and run
// through the scalar `process`.
std::unique_ptr<WaveShaper> createWaveShaper(TransferFunction function) {
    switch (function) {
    case TransferFunction::arcTan:
        return std::make_unique<WaveShaperVec<vectorClipArcTanFast>>(function);
    case TransferFunction::divAbs:
        return std::make_unique<WaveShaperVec<vectorClipDivAbsFast>>(function);
    case TransferFunction::sine:
        return std::make_unique<WaveShaperVec<vectorClipSineFast>>(function);
    case TransferFunction::polynomeOrder2:
        return std::make_unique<WaveShaperVec<vectorClipPolynomeOrder2Fast>>(function);
    case TransferFunction::polynomeOrder3:
        return std::make_unique<WaveShaperVec<vectorClipPolynomeOrder3Fast>>(function);
    case TransferFunction::tube:
        return std::make_unique<WaveShaperVec<vectorClipTubeFast>>(function);
    case TransferFunction::rectify:
        return std::make_unique<WaveShaperVec<vectorClipRectifyFast>>(function);
    default:
        return std::make_unique<WaveShaper>(function);
    }
}
