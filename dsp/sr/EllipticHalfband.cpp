#include "dsp/sr/EllipticHalfband.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sr {

namespace {

/// The descending Landen sequence of a parameter: the steps of the arithmetic-geometric mean of 1 and sqrt(1 - m).
struct LandenSequence {
    static constexpr std::size_t maxSteps = 15;
    static constexpr double tolerance = 1e-8; ///< The mean is then off by about the square of this.

    explicit LandenSequence(double m) {
        double geometric = std::sqrt(1.0 - m);
        double halfGap = std::sqrt(m);
        while (steps < maxSteps && halfGap >= tolerance * mean) {
            const double arithmetic = (mean + geometric) / 2.0;
            halfGap = (mean - geometric) / 2.0;
            geometric = std::sqrt(mean * geometric);
            mean = arithmetic;
            moduli[steps++] = halfGap / mean;
        }
    }

    std::array<double, maxSteps> moduli{};
    std::size_t steps = 0;
    double mean = 1.0;
};

/// The complete elliptic integral of the first kind, a quarter of the period of sn.
double quarterPeriod(double m) {
    return std::numbers::pi / (2.0 * LandenSequence{m}.mean);
}

} // namespace

double ellipticSn(double u, double m) {
    const LandenSequence sequence{m};
    double amplitude = std::ldexp(sequence.mean * u, static_cast<int>(sequence.steps));
    for (std::size_t step = sequence.steps; step > 0; --step)
        amplitude = (amplitude + std::asin(sequence.moduli[step - 1] * std::sin(amplitude))) / 2.0;
    return std::sin(amplitude);
}

EllipticHalfband::EllipticHalfband(int order, double passbandEdge)
    : count(static_cast<std::size_t>(std::clamp(order, 1, maxOrder) / 2)) {
    const double edge = std::tan(passbandEdge / 2.0);
    const double q = 1.0 / (edge * edge);
    const double m = 1.0 / (q * q);

    for (std::size_t i = 0; i < count; ++i) {
        const double sn = ellipticSn((static_cast<double>(2 * i + 1) / order + 1.0) * quarterPeriod(m), m);
        const double square = sn * sn;
        const double root = std::sqrt((q * q - square) * (1.0 - square));
        values[i] = static_cast<float>((square + q - root) / (square + q + root));
    }
    // sn falls from the quarter period on, and the coefficients with it.
    std::ranges::reverse(std::span{values}.first(count));
}

} // namespace sr
