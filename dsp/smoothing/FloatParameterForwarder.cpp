/*
 * Passes on blocks pulled from a borrowed parameter or bus, and leaves its out pointer unused.
 */
#include "dsp/smoothing/FloatParameterForwarder.h"

void FloatParameterForwarder::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(parameter_.pull(numSamples));
}

void FloatParameterBusForwarder::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(bus_.pull(numSamples));
}
