/*
 * Copies what is left of the outside array and fills up with zeros: 100 samples left in a block of
 * 256 are followed by 156 zeros.
 */
#include "dsp/wave/Input.h"

#include <algorithm>

namespace wave {

void Input::produce(float* out, int numSamples, Trigger /*trigger*/) {
    const int available = source_ ? std::clamp(remaining_, 0, numSamples) : 0;
    if (available == numSamples)
        std::copy_n(source_, numSamples, out);
    else
        std::fill(std::copy_n(source_, available, out), out + numSamples, 0.0f);
    source_ += available;
    remaining_ -= available;
}

} // namespace wave
