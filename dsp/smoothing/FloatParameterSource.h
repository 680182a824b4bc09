#pragma once

#include "dsp/smoothing/FloatParameter.h"

/// A graph node that outputs a smoothed parameter of its own.
class FloatParameterSource : public wave::Source, public ValueAssignable<float> {
public:
    FloatParameterSource(wave::Environment& environment, float initial)
        : Source(environment, wave::OwnBuffer::no), parameter(environment, initial) {}

    FloatParameter parameter;

    /// Sets the parameter with the automatic ramp.
    void assign(float value) override;

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;
};
