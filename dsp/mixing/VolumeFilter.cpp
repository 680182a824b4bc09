/*
 * Multiplies the input by the pulled gain block, unless the gain rests at 0 or 1: then the shared
 * silence or the input's own samples are delivered and `out` stays unwritten.
 */
#include "dsp/mixing/VolumeFilter.h"

#include "dsp/kernels/VectorKernels.h"

void VolumeFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const wave::Block& gains = gain.pull(numSamples);
    if (gains.isConstantAt(0.0f))
        deliver(environment().silence().samples);
    else if (gains.isConstantAt(1.0f))
        deliver(in.samples);
    else
        vectorMultiply(in.samples, gains.samples, out, numSamples);
}
