/*
 * Holds one analog section as a fraction of two polynomials in s, normalised to a cutoff of 1, and
 * turns it into other filter types, digital coefficients or a frequency response. A section starts
 * as a low-pass, may be inverted and widened to a band, which can split it in two, and is then
 * made digital. The magnitude functions put the cutoff back in and work on polynomials in the
 * squared frequency, which need no complex numbers.
 */
#include "dsp/filters/AnalogFilterPrototype.h"

#include "core/math/Quadratic.h"
#include "dsp/kernels/Float4.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

using BiquadPrototype = AnalogFilterPrototype::BiquadPrototype;

namespace {

constexpr double lowestDamping = 0.035355337;

bool isNegligible(double coefficient) {
    return std::abs(static_cast<float>(coefficient)) <= FLT_EPSILON;
}

/// The real roots of a x^2 + b x + c in rising order, with 0 for each that does not exist.
std::array<double, 2> realRoots(double a, double b, double c) {
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0)
        return {};
    // This form never subtracts nearly equal numbers, and becomes the linear solution for a = 0.
    const double h = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    const double first = a != 0.0 ? h / a : 0.0;
    const double second = h != 0.0 ? c / h : 0.0;
    return {std::min(first, second), std::max(first, second)};
}

} // namespace

// No root gives a constant, a real root gain * (s - r), and a complex one the product with its
// conjugate. The root -0.5 + 0.866i becomes s^2 + s + 1.
BiquadPrototype::Quadratic BiquadPrototype::factorOf(Root root, double gain) {
    if (!root)
        return {0.0, 0.0, gain};
    if (root->imag() == 0.0)
        return {0.0, gain, -root->real() * gain};
    return {gain, -2.0 * root->real() * gain, std::norm(*root) * gain};
}

void BiquadPrototype::setRoots(Root pole, Root zero, double gain) {
    numerator = factorOf(zero, gain);
    denominator = factorOf(pole, 1.0);
}

// A first-order section is left alone, since c1 is its leading coefficient and not a damping. A
// numerator c1 of 0 stays 0 rather than being raised to the minimum, which keeps zeros on the
// imaginary axis there.
void BiquadPrototype::scaleDamping(double factor) {
    if (isFirstOrder())
        return;
    const auto scaled = [factor](double damping) { return std::max(damping * factor, lowestDamping); };
    sectionDamping = static_cast<float>(scaled(sectionDamping));
    if (numerator.c1 != 0.0)
        numerator.c1 = scaled(numerator.c1);
    denominator.c1 = scaled(denominator.c1);
}

bool BiquadPrototype::isFirstOrder() const {
    return isNegligible(numerator.c2) && isNegligible(denominator.c2);
}

// A band stop is the inverted low-pass taken to a band, so the inversion must come first. A
// returned section is the second half of a split, and the caller has to add it to the chain.
std::optional<BiquadPrototype> BiquadPrototype::transform(Transform kind, double bandwidth) {
    if (kind == Transform::highPass || kind == Transform::bandStop)
        invertFrequency();
    if (kind == Transform::bandPass || kind == Transform::bandStop)
        return toBand(bandwidth);
    return std::nullopt;
}

/// s -> 1 / s.
void BiquadPrototype::invertFrequency() {
    // One answer serves both polynomials. The numerator of 1 / (s^2 + s + 1) has no s^2 of its
    // own, yet it must become s^2 and not s.
    const bool firstOrder = isFirstOrder();
    for (Quadratic* p : {&numerator, &denominator})
        std::swap(firstOrder ? p->c1 : p->c2, p->c0);
}

/// The two roots that one root of `factor` becomes in the band, the one nearer the origin first.
std::array<std::complex<double>, 2> BiquadPrototype::bandRoots(const Quadratic& factor, double bandwidth) {
    // Dividing by this requires a positive c2, which is why toBand tests the numerator before it
    // asks for its roots. The value called root is the actual root times -leading, which suits the
    // signs of the quadratic solved below.
    const double leading = std::sqrt(factor.c2);
    const double real = factor.c1 / (2.0 * leading);
    const std::complex root{real, std::sqrt(std::max(factor.c0 - real * real, 0.0))};
    return solveQuadraticComplex(leading, bandwidth * root, leading);
}

/// s -> (s^2 + 1) / (bandwidth s).
std::optional<BiquadPrototype> BiquadPrototype::toBand(double bandwidth) {
    // One section is enough here: with a bandwidth of 0.5, 1 / (s + 1) becomes s / (2 s^2 + s +
    // 2), which is 1 at the centre.
    if (isFirstOrder()) {
        for (Quadratic* p : {&numerator, &denominator})
            *p = {p->c1 / bandwidth, p->c0, p->c1 / bandwidth};
        return std::nullopt;
    }

    BiquadPrototype upper = *this;
    upper.tag = Tag::upper;
    tag = Tag::lower;

    const auto [lowerPole, upperPole] = bandRoots(denominator, bandwidth);
    if (isNegligible(numerator.c2)) {
        // Sharing the gain by the poles' dampings makes the two sections peak equally high.
        const double gain = numerator.c0;
        const double share = lowerPole.real() / upperPole.real();
        // The zero at the origin puts a single s in each numerator. Whatever the share, the two
        // gains multiply to bandwidth^2 * gain.
        setRoots(lowerPole, 0.0, bandwidth * std::sqrt(gain * share));
        upper.setRoots(upperPole, 0.0, bandwidth * std::sqrt(gain / share));
    } else {
        const auto [lowerZero, upperZero] = bandRoots(numerator, bandwidth);
        setRoots(lowerPole, lowerZero, 1.0);
        upper.setRoots(upperPole, upperZero, 1.0);
    }
    return upper;
}

// Bilinear transform with s = (1 - z^-1) / (k (1 + z^-1)). Both polynomials are multiplied by the
// same power of the denominator, which therefore cancels. For 1 / (s + 1) and k = 1, b is {1, 1,
// 0} and a is {2, 0, 0}, so b0 = b1 = 0.5 and a1 = 0.
BiquadCoefficients BiquadPrototype::toDigital(double k) const {
    const auto toDelays = [k, firstOrder = isFirstOrder()](const Quadratic& p) -> std::array<double, 3> {
        if (firstOrder)
            return {k * p.c0 + p.c1, k * p.c0 - p.c1, 0.0};
        const double constant = k * k * p.c0;
        return {p.c2 + constant + k * p.c1, 2.0 * (constant - p.c2), p.c2 + constant - k * p.c1};
    };
    const auto b = toDelays(numerator);
    const auto a = toDelays(denominator);
    return {b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0]};
}

// The result is a polynomial in w^2, scaled by cutoff^2 or cutoff^4 to avoid divisions. It has a
// meaning only in a ratio with the other polynomial of the section, where the factor cancels.
BiquadPrototype::Quadratic BiquadPrototype::squaredMagnitudeOf(const Quadratic& p) const {
    const double scale = cutoff * cutoff;
    if (isFirstOrder())
        return {0.0, p.c1 * p.c1, p.c0 * p.c0 * scale};
    return {p.c2 * p.c2, (p.c1 * p.c1 - 2.0 * p.c2 * p.c0) * scale, (p.c0 * scale) * (p.c0 * scale)};
}

BiquadPrototype::Peaks BiquadPrototype::peakFrequencies(double threshold) const {
    if (isFirstOrder())
        return {};

    const Quadratic n = squaredMagnitudeOf(numerator);
    const Quadratic d = squaredMagnitudeOf(denominator);
    // Compares the level with those at zero and at infinite frequency, so dips count as well as
    // peaks.
    const auto standsOut = [&](double level) {
        return std::abs(level - n.c0 / d.c0) > threshold * level && std::abs(level - n.c2 / d.c2) > threshold * level;
    };

    // The zeros of the derivative of n(x) / d(x), with x = w^2.
    Peaks peaks;
    for (const double x :
         realRoots(n.c2 * d.c1 - n.c1 * d.c2, 2.0 * (n.c2 * d.c0 - n.c0 * d.c2), n.c1 * d.c0 - n.c0 * d.c1)) {
        // This also drops the zeros with which realRoots fills in for missing roots.
        if (x > 0.0 && standsOut(std::max(n.at(x) / d.at(x), 0.0))) {
            (peaks.count == 0 ? peaks.first : peaks.second) = std::sqrt(x);
            ++peaks.count;
        }
    }
    return peaks;
}

// Multiplies into out, so calls for several sections build up the response of the chain. out must
// be at least as long as w.
void BiquadPrototype::multiplyByMagnitudeSquared(std::span<const float> w, std::span<float> out) const {
    const Quadratic n = squaredMagnitudeOf(numerator);
    const Quadratic d = squaredMagnitudeOf(denominator);
    const auto levelsAt = [&](simd::Float4 frequencies) {
        const simd::Float4 x = frequencies * frequencies;
        const auto valueOf = [x](const Quadratic& p) {
            return (x * static_cast<float>(p.c2) + static_cast<float>(p.c1)) * x + static_cast<float>(p.c0);
        };
        return simd::max(valueOf(n) / valueOf(d), 0.0f);
    };

    std::size_t i = 0;
    for (; i + simd::lanes <= w.size(); i += simd::lanes)
        simd::store(&out[i], simd::load(&out[i]) * levelsAt(simd::load(&w[i])));
    // The samples left over from the last whole vector go through the same formula one at a time.
    for (; i < w.size(); ++i)
        out[i] *= levelsAt(w[i]).first();
}

std::complex<double> BiquadPrototype::complexResponse(double w) const {
    const std::complex<double> s{0.0, w * inverseCutoff};
    return numerator.at(s) / denominator.at(s);
}

void BiquadPrototype::magnitudeSquaredBlock(std::span<const float> w, std::span<float> out) const {
    std::ranges::fill(out, 1.0f);
    multiplyByMagnitudeSquared(w, out);
}

double BiquadPrototype::magnitudeSquared(double w) const {
    return std::max(squaredMagnitudeOf(numerator).at(w * w) / squaredMagnitudeOf(denominator).at(w * w), 0.0);
}

// inverseW0 must be 1 / w0: complexResponse reads the one, the magnitudes the other.
void BiquadPrototype::setFrequency(double w0, double inverseW0) {
    cutoff = w0;
    inverseCutoff = inverseW0;
}
