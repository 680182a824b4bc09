#pragma once

#include "core/object/Property.h"
#include "dsp/sr/ConverterStyleBase.h"
#include "dsp/sr/FIRDesign.h"

#include <array>

namespace wave {
class SubEnvironment;
} // namespace wave

namespace sr {

/// Linear-phase oversampling by 2 or 4 with half-band FIR filters: a sharp one between the base rate and 2x,
/// and a short one between 2x and 4x. A factor of 3 runs as 2, and one above 4 as 4.
class ConverterStyle : public ConverterStyleBase {
public:
    static constexpr float defaultAttenuationDb = 90.0f;
    static constexpr float defaultPassbandHz = 20000.0f;

    /// The odd phases of the two filters, which both directions use.
    enum class Design { sharpPolyphase, halfbandPolyphase };

    /// Follows the factor of `subEnvironment`, whose parent is the base environment.
    explicit ConverterStyle(wave::SubEnvironment& subEnvironment);

    /// With a fixed factor of its own.
    ConverterStyle(wave::Environment& environment, int factor);

    /// Read when the filters are designed: for the first converter, and after a change of rate.
    Property<float> attenuationDb{defaultAttenuationDb};
    Property<float> passbandHz{defaultPassbandHz};

    /// Restores both properties and forgets the designs.
    void setDefaults();

    /// Designs the filters unless they exist for the current rate. Only that allocates.
    void updateDesigns();
    const FIRDesign& design(Design which) const { return designs[static_cast<std::size_t>(which)]; }

    std::unique_ptr<ConverterBase> createDecimator() override;
    std::unique_ptr<ConverterBase> createInterpolator() override;
    int latency(int factor) const override;
    int maxFactor() const override { return 4; }
    int currentFactor() override;

private:
    int ownFactor = 0;
    const wave::SubEnvironment* linked = nullptr;
    std::array<FIRDesign, 2> designs;
    float designedRate = 0.0f; ///< 0 while there are no designs.
};

} // namespace sr
