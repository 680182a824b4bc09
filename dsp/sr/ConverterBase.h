#pragma once

#include "dsp/wave/Component.h"

namespace sr {

/// A sample-rate converter between a base rate and a whole multiple of it. Its style decides the factor.
class ConverterBase : public wave::Component {
public:
    using Component::Component;
    ConverterBase(const ConverterBase&) = delete;
    ConverterBase& operator=(const ConverterBase&) = delete;
    virtual ~ConverterBase() = default;

    /// `numSamples` counts at the base rate: a decimator reads that many times the factor, an interpolator
    /// writes them. False means that the factor is 1 and nothing was done: pass the input on.
    [[nodiscard]] virtual bool process(const float* in, float* out, int numSamples) = 0;

    /// Takes up the design for the current rate and forgets the signal. Allocates only after a change of rate.
    virtual void reconfigure() = 0;
};

} // namespace sr
