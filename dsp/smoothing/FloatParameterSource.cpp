#include "dsp/smoothing/FloatParameterSource.h"

void FloatParameterSource::assign(float value) {
    parameter.setValue(value);
}

void FloatParameterSource::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(parameter.pull(numSamples));
}
