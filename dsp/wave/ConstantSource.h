#pragma once

#include "dsp/wave/Producer.h"

namespace wave {

/// A value that never changes, such as a fixed gain: it rests from its first pull, and a reader may stop pulling
/// it altogether (see `Producer::restsUnheard`). A value that may change belongs in a `FloatParameterSource`.
///
/// Costs a comparison a pull. Allocates its block when it is made.
class ConstantSource final : public Source {
public:
    ConstantSource(Environment& environment, float value) : Source(environment), value(value) {}

private:
    void produce(float* /*out*/, int numSamples, Trigger /*trigger*/) override {
        deliverConstant(value, numSamples);
        rest(numSamples);
    }

    const float value;
};

} // namespace wave
