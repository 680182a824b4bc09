#pragma once

#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/Filter.h"

/// Multiplies a signal by a smoothed gain. A constant gain of 1 or 0 costs nothing per sample.
class VolumeFilter : public wave::Filter {
public:
    explicit VolumeFilter(wave::Environment& environment) : Filter(environment), gain(environment, 1.0f) {}

    /// Linear; the range is [0, 1] unless the owner widens it.
    FloatParameterBus gain;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
};
