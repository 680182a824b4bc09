#pragma once

#include "dsp/sr/IIRConverterStyle.h"
#include "dsp/wave/AlignedBuffer.h"

#include <array>

namespace sr {

/// What the two converters of an `IIRConverterStyle` share: the all-pass chains and their memory.
///
/// They read and write exactly the samples asked for, and allocate only at construction.
class IIRConverter : public ConverterBase {
public:
    void reconfigure() override;

protected:
    explicit IIRConverter(IIRConverterStyle& style);

    /// Filters both branches of stage number `stage` in place.
    void runBranches(const EllipticHalfband& design, std::size_t stage, int count);

    IIRConverterStyle& style;
    AlignedFloatBuffer branch0;
    AlignedFloatBuffer branch1;

private:
    /// The last input and output of a section of branch 0, then of its neighbour in branch 1.
    using PairState = std::array<float, 4>;

    std::array<std::array<PairState, EllipticHalfband::maxCoefficients / 2>, IIRConverterStyle::maxStages> states{};
};

class IIRDecimator final : public IIRConverter {
public:
    explicit IIRDecimator(IIRConverterStyle& style) : IIRConverter(style) {}

    [[nodiscard]] bool process(const float* in, float* out, int numSamples) override;
    void reconfigure() override;

private:
    /// For each stage, the last sample of its previous block: branch 1 runs one sample behind.
    std::array<float, IIRConverterStyle::maxStages> previousOdd{};
};

class IIRInterpolator final : public IIRConverter {
public:
    explicit IIRInterpolator(IIRConverterStyle& style) : IIRConverter(style) {}

    [[nodiscard]] bool process(const float* in, float* out, int numSamples) override;
};

/// One first-order all-pass section, (c + 1/z) / (1 + c/z). The state is its last input and output.
/// May run in place.
void allpassSection(const float* in, float* out, int count, float coefficient, std::span<float, 2> state);

} // namespace sr
