/*
 * Pulls the input first, then hands its block to `process`.
 */
#include "dsp/wave/Filter.h"

namespace wave {

void Filter::produce(float* out, int numSamples, Trigger trigger) {
    process(pullInput(numSamples), out, numSamples, trigger);
}

} // namespace wave
