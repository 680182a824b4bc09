#pragma once

#include "dsp/smoothing/FloatParameterSource.h"

/// The control input of a node: a smoothed value that can be assigned like a property, or any other node's
/// signal once `source` is pointed at that.
///
///     filter.gain.assign(0.5f);             // ramps there
///     filter.gain.source = &envelope;       // follows the envelope instead
class FloatParameterBus : public ValueAssignable<float> {
public:
    /// With the range that a `FloatParameter` takes from its initial value.
    FloatParameterBus(wave::Environment& environment, float initial) : ownSource(environment, initial) {}
    FloatParameterBus(wave::Environment& environment, float initial, float minimum, float maximum)
        : ownSource(environment, initial) {
        setRange(minimum, maximum);
    }

    FloatParameterSource ownSource;

    /// What the node reads; never null.
    wave::Producer* source = &ownSource;

    /// Sets the bus's own parameter with the automatic ramp, whatever `source` points at.
    void assign(float value) override { parameter().setValue(value); }
    void setRange(float minimum, float maximum) { parameter().setRange(minimum, maximum); }

    FloatParameter& parameter() { return ownSource.parameter; }
    const FloatParameter& parameter() const { return ownSource.parameter; }

    const wave::Block& pull(int numSamples) const { return source->pullBlock(numSamples); }
};
