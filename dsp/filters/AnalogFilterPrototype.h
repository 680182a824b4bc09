#pragma once

#include "dsp/filters/AnalogFilterPrototypeBase.h"
#include "dsp/filters/BiquadCoefficients.h"

#include <array>
#include <cstddef>
#include <optional>

/// An analog filter of order 1 to 16 as a chain of first- and second-order sections.
///
/// Every shape starts as a Butterworth low-pass. Its poles and zeros are moved apart to make a
/// shelf, its first section is given the resonance, and the result is transformed to the high-pass
/// or band form. Never allocates.
///
///     prototype.design(Shape::bell, 4, AnalogFilterPrototype::designQuality(Shape::bell, 1.0f), 2.0f);
///     prototype.setFrequency(w0, 1.0 / w0);
///     for (const auto& section : prototype.sections())
///         use(section.toDigital(AnalogFilterPrototype::prewarp(w0)));
class AnalogFilterPrototype : public AnalogFilterPrototypeBase {
public:
    /// A plain shelf keeps its poles at the cut-off; a centred one has half its gain, in dB, there.
    /// The tilt raises the highs by the gain and lowers the lows by as much.
    enum class Shape {
        lowPass,
        lowShelf,
        centredLowShelf,
        highPass,
        highShelf,
        centredHighShelf,
        tilt,
        bell,
        bandPass,
        bandStop
    };

    /// What becomes of the low-pass that a shape starts from.
    enum class Transform { lowPass, highPass, bandPass, bandStop };

    static constexpr int maxOrder = 16;
    static constexpr float butterworthQ = 0.70710677f;

    /// One section, H(s) = (b2 s^2 + b1 s + b0) / (a2 s^2 + a1 s + a0).
    class BiquadPrototype : public AnalogFilterPrototypeBase {
    public:
        /// A root of the numerator or denominator; a complex one brings its conjugate, an empty one lies at infinity.
        using Root = std::optional<std::complex<double>>;

        /// The band transforms split a second-order section into one below and one above the centre.
        enum class Tag { whole, lower, upper };

        /// Where the squared magnitude has an extremum, in rising order.
        struct Peaks {
            int count = 0;
            double first = 0.0;
            double second = 0.0;
        };

        Tag tag = Tag::whole;
        float sectionDamping = butterworthQ; ///< Of the low-pass pole pair that the section comes from.

        void setRoots(Root pole, Root zero, double gain);

        /// Scales the damping of a second-order section's poles and zeros, stopping short of oscillation.
        void scaleDamping(double factor);

        /// Transforms a low-pass section. Returns the upper section if this one was split and is now the lower.
        [[nodiscard]] std::optional<BiquadPrototype> transform(Transform kind, double bandwidth);

        [[nodiscard]] bool isFirstOrder() const;

        /// The bilinear transform, with `k` from `prewarp`.
        [[nodiscard]] BiquadCoefficients toDigital(double k) const;

        /// The extrema that differ from the levels at DC and at infinity by more than `threshold` of their own.
        [[nodiscard]] Peaks peakFrequencies(double threshold) const;

        /// Multiplies `out` by |H|^2 at the frequencies `w`.
        void multiplyByMagnitudeSquared(std::span<const float> w, std::span<float> out) const;

        [[nodiscard]] std::complex<double> complexResponse(double w) const override;
        void magnitudeSquaredBlock(std::span<const float> w, std::span<float> out) const override;
        [[nodiscard]] double magnitudeSquared(double w) const override;
        void setFrequency(double w0, double inverseW0) override;

    private:
        /// c2 x^2 + c1 x + c0.
        struct Quadratic {
            double c2 = 0.0;
            double c1 = 0.0;
            double c0 = 1.0;

            template <typename Value>
            [[nodiscard]] Value at(Value x) const {
                return (c2 * x + c1) * x + c0;
            }
        };

        [[nodiscard]] static Quadratic factorOf(Root root, double gain);
        [[nodiscard]] static std::array<std::complex<double>, 2> bandRoots(const Quadratic& factor, double bandwidth);

        /// |p(j w / w0)|^2 as a polynomial in w^2, times a power of w0 that cancels in the quotient.
        [[nodiscard]] Quadratic squaredMagnitudeOf(const Quadratic& p) const;

        void invertFrequency();
        [[nodiscard]] std::optional<BiquadPrototype> toBand(double bandwidth);

        double inverseCutoff = 1.0;
        double cutoff = 1.0;
        Quadratic numerator;
        Quadratic denominator;
    };

    [[nodiscard]] static bool hasGain(Shape shape);
    [[nodiscard]] static bool isBand(Shape shape);

    /// The `q` for `design` from a user's quality, 0.025 to 40, where 1 means no resonance.
    [[nodiscard]] static float designQuality(Shape shape, float userQuality);

    /// tan(w0 / 2), with the cut-off held just below the Nyquist frequency.
    [[nodiscard]] static double prewarp(double w0);

    /// Builds the sections; `setFrequency` must follow. `gain` is linear. Band shapes need an even order.
    void design(Shape shape, int order, float q, float gain);

    [[nodiscard]] std::span<const BiquadPrototype> sections() const { return {allSections.data(), sectionCount}; }
    [[nodiscard]] Shape shape() const { return shape_; }
    [[nodiscard]] float q() const { return q_; }
    [[nodiscard]] double cutoff() const { return cutoff_; }

    [[nodiscard]] std::complex<double> complexResponse(double w) const override;
    void magnitudeSquaredBlock(std::span<const float> w, std::span<float> out) const override;
    [[nodiscard]] double magnitudeSquared(double w) const override;
    void setFrequency(double w0, double inverseW0) override;

private:
    void placePoles(int baseOrder, float gain);

    double cutoff_ = 1.0;
    float q_ = butterworthQ;
    Shape shape_ = Shape::lowPass;
    std::array<BiquadPrototype, maxOrder / 2> allSections;
    std::size_t sectionCount = 0;
};
