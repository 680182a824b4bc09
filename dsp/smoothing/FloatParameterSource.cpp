/*
 * Hands on the parameter's block, and rests for that block's length whenever it is constant
 * throughout.
 */
#include "dsp/smoothing/FloatParameterSource.h"

void FloatParameterSource::assign(float value) {
    parameter.setValue(value);
}

void FloatParameterSource::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    const wave::Block block = parameter.pull(numSamples);
    deliver(block);
    if (block.isConstant)
        rest(numSamples);
}
