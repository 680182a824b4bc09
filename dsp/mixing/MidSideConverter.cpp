/*
 * Both inputs are pulled in every mode. Passing hands on their samples without a copy, while the
 * conversions write both outputs as plain sums and differences.
 */
#include "dsp/mixing/MidSideConverter.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorKernels.h"

using simd::Float4;

void MidSideConverter::processOutputs(std::span<float* const> out, int numSamples, wave::Trigger /*trigger*/) {
    const float* a = wave::pullOrSilence(inputA, environment(), numSamples).samples;
    const float* b = wave::pullOrSilence(inputB, environment(), numSamples).samples;
    if (conversion == Conversion::pass) {
        deliver(0, {a, false});
        deliver(1, {b, false});
    } else if (conversion == Conversion::leftRightToMidSide) {
        const auto halfDifference = [](Float4 left, Float4 right) { return (right - left) * 0.5f; };
        simd::transform(out[1], numSamples, halfDifference, a, b);
        // Mid is side plus left, so side must be written first: left 1 and right 0.5 give side
        // -0.25 and mid 0.75.
        vectorAdd(out[1], a, out[0], numSamples);
    } else {
        const auto difference = [](Float4 mid, Float4 side) { return mid - side; };
        simd::transform(out[0], numSamples, difference, a, b);
        vectorAdd(a, b, out[1], numSamples);
    }
}
