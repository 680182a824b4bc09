#pragma once

#include <complex>
#include <span>

/// An analog transfer function H(s), with s normalised to a cut-off w0.
///
/// All frequencies are in the unit of w0, as a rule radians per sample.
class AnalogFilterPrototypeBase {
public:
    virtual ~AnalogFilterPrototypeBase() = default;

    /// H(j w / w0).
    [[nodiscard]] virtual std::complex<double> complexResponse(double w) const = 0;

    /// |H|^2 at each of the frequencies `w`, in single precision. `out` is as long as `w`.
    virtual void magnitudeSquaredBlock(std::span<const float> w, std::span<float> out) const = 0;

    /// |H|^2 at `w`, never below 0.
    [[nodiscard]] virtual double magnitudeSquared(double w) const = 0;

    virtual void setFrequency(double w0, double inverseW0) = 0;
};
