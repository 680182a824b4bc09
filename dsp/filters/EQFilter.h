#pragma once

#include "dsp/filters/AnalogFilterPrototype.h"
#include "dsp/filters/BiquadFilter.h"
#include "dsp/smoothing/FloatParameterBus.h"

#include <array>
#include <optional>

/// An equaliser band: any shape of `AnalogFilterPrototype` with an order from 1 to 16.
///
/// Steady settings are designed once. Moving ones are designed every 32 samples, and up to every 4
/// while the frequency leaps by more than 0.1 octave. Allocates only at construction.
class EQFilter : public BiquadFilter {
public:
    using Shape = AnalogFilterPrototype::Shape;

    /// In dB per octave, six for each order. The band shapes take an odd order up by one.
    enum class Slope { db6, db12, db18, db24, db30, db36, db48, db72, db96 };

    enum class CoefficientCalculation {
        matched,            ///< Follows the analog magnitude up to the Nyquist frequency.
        bilinear,           ///< Exact at the cut-off.
        bilinearCorrectedQ, ///< Also widens bells and band-stops by what the warping takes from them.
    };

    explicit EQFilter(wave::Environment& environment);

    Property<CoefficientCalculation> coefficientCalculation{CoefficientCalculation::matched, this};
    FloatParameterBus frequency; ///< log2 of Hz, 0 to 15; starts at 10.
    FloatParameterBus gain;      ///< dB, -30 to 30, for the shapes that have one.
    FloatParameterBus q;         ///< 0.025 to 40; 1 gives no resonance.
    Property<Shape> shape{Shape::bell};
    Property<Slope> slope{Slope::db12};

    void reset() override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    void updateCoefficients(int numSamples, BiquadProcessor& target) override;
    void unlinked() override;

private:
    struct Tuning {
        float log2Hz;
        float gainDb;
        float q;
    };

    /// With `leapsOnly`, nothing but a large move of the frequency counts.
    [[nodiscard]] bool needsDesign(const Tuning& tuning, bool leapsOnly) const;
    void takeOverShape();
    void design(const Tuning& tuning);
    void appendRun(int length, BiquadProcessor& target) const;

    AnalogFilterPrototype prototype;
    std::array<BiquadCoefficients, BiquadCascade::maxSections> designedCoefficients;
    float weight = 1.0f;
    std::optional<Tuning> lastTuning; ///< Empty while a design is due whatever the controls say.
    Shape lastShape = Shape::bell;
    Slope lastSlope = Slope::db6;
};
