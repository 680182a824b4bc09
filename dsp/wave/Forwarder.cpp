/*
 * Both nodes deliver their source's own block and then relay to it; while unconnected they deliver
 * silence and set no relay.
 */
#include "dsp/wave/Forwarder.h"

namespace wave {

void Forwarder::process(const Block& in, float* /*out*/, int /*numSamples*/, Trigger /*trigger*/) {
    deliver(in);
    if (input)
        relay(*input);
}

void InputForwarder::produce(float* /*out*/, int numSamples, Trigger /*trigger*/) {
    Producer* const connection = *connection_;
    deliver(pullOrSilence(connection, environment(), numSamples));
    if (connection)
        relay(*connection);
}

} // namespace wave
