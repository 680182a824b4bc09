/*
 * Holds the parts of a sum that touch samples. `addSamples` and `clamp` get their output through
 * `samplesToWrite`, which also forgets the last fill, so that `SumBuffer::fill` cannot mistake an
 * overwritten buffer for one that still holds its constant.
 */
#include "framework/modulation/producers/SlotSum.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorKernels.h"

using simd::Float4;

const float* SumBuffer::fill(float value, int numSamples) {
    if (numFilled < numSamples || samples[0] != value) {
        vectorFill(value, samples, numSamples);
        numFilled = numSamples;
    }
    return samples;
}

void SlotSum::addSamples(const wave::Block& source, const wave::Block& level) {
    // After a first addition `samples` may be this same buffer, so the kernels then work in place.
    float* out = buffer.samplesToWrite();
    const Float4 offset = constant;
    const Float4 gain = level[0];
    if (isConstant && level.isConstant)
        simd::transform(
            out, numSamples, [=](Float4 x) { return x * gain + offset; }, source.samples);
    else if (isConstant)
        simd::transform(
            out, numSamples, [=](Float4 x, Float4 y) { return x * y + offset; }, source.samples, level.samples);
    else if (level.isConstant)
        vectorScaleAdd(source.samples, level[0], samples, out, numSamples);
    else
        vectorMultiplyAdd(source.samples, level.samples, samples, out, numSamples);
    samples = out;
    isConstant = false;
}

void SlotSum::clamp(float low, float high) {
    if (!isConstant) {
        float* out = buffer.samplesToWrite();
        vectorClamp(samples, low, high, out, numSamples);
        samples = out;
    } else if (!(constant >= low && constant <= high)) {
        constant = constant > high ? high : low;
        // The old block no longer matches the constant, so `finish` has to fill the buffer.
        samples = nullptr;
    }
}
