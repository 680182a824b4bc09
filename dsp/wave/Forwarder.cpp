#include "dsp/wave/Forwarder.h"

namespace wave {

void Forwarder::process(const Block& in, float* /*out*/, int /*numSamples*/, Trigger /*trigger*/) {
    deliver(in.samples);
}

void InputForwarder::produce(float* /*out*/, int numSamples, Trigger /*trigger*/) {
    deliver(pullOrSilence(*connection_, environment(), numSamples));
}

} // namespace wave
