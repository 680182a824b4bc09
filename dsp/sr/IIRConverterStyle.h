#pragma once

#include "dsp/sr/ConverterStyleBase.h"
#include "dsp/sr/EllipticHalfband.h"

#include <array>

namespace wave {
class SubEnvironment;
}

namespace sr {

/// Minimum-phase oversampling by 2, 4 or 8: one elliptic half-band filter for each doubling.
///
/// The latency is a few samples, at the price of a phase that is not linear. No stage runs above
/// 384 kHz, so the factor in force may be lower than the one asked for. Only creating a converter allocates.
class IIRConverterStyle : public ConverterStyleBase {
public:
    static constexpr int maxStages = 3;

    /// The factor asked for is that of `linked` if there is one, and otherwise the style's own.
    IIRConverterStyle(wave::Environment& environment, int ownFactor, const wave::SubEnvironment* linked = nullptr);

    void setOwnFactor(int factor) { ownFactor = factor; }

    [[nodiscard]] std::unique_ptr<ConverterBase> createDecimator() override;
    [[nodiscard]] std::unique_ptr<ConverterBase> createInterpolator() override;
    [[nodiscard]] int latency(int factor) const override;
    [[nodiscard]] int maxFactor() const override { return 1 << maxStages; }
    [[nodiscard]] int currentFactor() override;

    /// Follows the rate and the factor, and returns the stages in force, from the base rate up.
    std::span<const EllipticHalfband> update();

private:
    void design();

    int ownFactor;
    const wave::SubEnvironment* linked;
    float designedRate = 0.0f;
    std::array<EllipticHalfband, maxStages> eightfoldStages;
    std::array<EllipticHalfband, maxStages - 1> fourfoldStages; ///< Also for the factor 2.
};

} // namespace sr
