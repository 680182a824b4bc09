#pragma once

#include "dsp/smoothing/FloatParameterBus.h"

/// Blends two signals by a balance signal. Resting at either end, it pulls only that input and hands it on, and
/// relays it while the balance rests without needing to be pulled (see `wave::Producer::rest`).
class EffectMixer : public wave::Source {
public:
    /// The laws differ in the level of both inputs at the centre.
    enum class PanningLaw {
        centreFull, ///< 1
        linear,     ///< 0.5
        equalPower, ///< 0.7071
    };

    /// A null input is silent. Both are connected before the first block.
    EffectMixer(wave::Environment& environment, wave::Producer* first, wave::Producer* second)
        : Source(environment), balance(environment, 0.0f, -1.0f, 1.0f), first(first), second(second) {}

    /// -1 is the first input alone, 1 the second.
    FloatParameterBus balance;
    Property<PanningLaw> panningLaw{PanningLaw::centreFull};

    wave::Producer* first;
    wave::Producer* second;

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;
};
