#pragma once

#include "core/object/Property.h"
#include "dsp/shapers/WaveShaper.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/Filter.h"

#include <memory>

/// Saturates its input with one of the wave shapers' curves. Quiet signals keep their level
/// whatever the drive. Allocates only at construction.
class Saturator : public wave::Filter, public PropertyOwner {
public:
    explicit Saturator(wave::Environment& environment);
    ~Saturator() override;

    Property<WaveShaper::TransferFunction> transferFunction{WaveShaper::TransferFunction::divAbs, this};
    FloatParameterBus drive; ///< dB, -36 to 36.

    void propertyChanged(AbstractProperty& property) override;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    struct Graph;

    void selectStyle();

    std::unique_ptr<Graph> graph;
};
