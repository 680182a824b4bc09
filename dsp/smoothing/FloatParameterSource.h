#pragma once

#include "dsp/smoothing/FloatParameter.h"

/// A graph node that outputs a smoothed parameter of its own.
///
/// While the value stands still the node rests, and a pull costs no more than a comparison.
class FloatParameterSource : public wave::Source, public ValueAssignable<float>, private FloatParameter::Watcher {
public:
    FloatParameterSource(wave::Environment& environment, float initial)
        : Source(environment, wave::OwnBuffer::no), parameter(environment, initial) {
        parameter.setWatcher(this);
        needEveryPull(); // Only a pull says whether the value is heard.
    }

    FloatParameter parameter;

    /// Sets the parameter with the automatic ramp.
    void assign(float value) override;

    /// Counts this node as heard in every block in which `other` is pulled or runs, for its only reader while that
    /// reader keeps this node's block instead of pulling it, or relays to `other` past it; null ends it. Whether a
    /// value is heard decides whether its next change ramps.
    void countAsHeardWith(const wave::Producer* other) { heardWith = other; }

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    bool wasHeard() const override {
        return wasPulledInLastBlock() || (heardWith != nullptr && heardWith->wasPulledInLastBlock());
    }
    /// Ends every shortcut, as nodes that keep what they made of this one's block are told no other way.
    void valueChanging() override { environment().endShortcuts(); }

    const wave::Producer* heardWith = nullptr;
};
