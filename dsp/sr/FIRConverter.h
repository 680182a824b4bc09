#pragma once

#include "dsp/sr/ConverterStyle.h"
#include "dsp/sr/FIRStage.h"

namespace sr {

/// The two stages of a `ConverterStyle`. A change of factor empties them, so that no old audio is replayed.
class FIRConverter : public ConverterBase {
public:
    void reconfigure() final;

    /// Whether this converter would give the same output as `other` for the same input from here on.
    [[nodiscard]] bool hasSameStateAs(const FIRConverter& other) const;
    /// Takes over the state of a converter of the same style and direction.
    void copyStateFrom(const FIRConverter& other);
    /// Empties both stages, so that what they heard before reads as silence. Never allocates.
    void forgetSignal();

protected:
    enum class Direction { up, down };

    FIRConverter(ConverterStyle& style, Direction direction);

    /// The factor for this block.
    int followFactor();

    FIRStage& sharpStage() { return sharp; }
    FIRStage& halfbandStage() { return halfband; }

private:
    ConverterStyle& style;
    Direction direction;
    FIRStage sharp;
    FIRStage halfband;
    int lastFactor = 0;
};

/// Brings a signal down to the base rate: 62 products per output at 44.1 kHz, and 24 more at 4x.
class Decimator : public FIRConverter {
public:
    explicit Decimator(ConverterStyle& style);

    [[nodiscard]] bool process(const float* in, float* out, int numSamples) override;

private:
    AlignedFloatBuffer work; ///< One block at twice the base rate.
};

/// Raises a signal from the base rate: 62 products per input at 44.1 kHz, and 24 more at 4x.
class Interpolator : public FIRConverter {
public:
    explicit Interpolator(ConverterStyle& style) : FIRConverter(style, Direction::up) {}

    [[nodiscard]] bool process(const float* in, float* out, int numSamples) override;
};

} // namespace sr
