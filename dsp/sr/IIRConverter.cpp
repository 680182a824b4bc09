/*
 * Changes the rate by powers of two, with two all-pass branches for each doubling. `process` asks
 * the style for the stages in force; the decimator takes them from the highest rate down, the
 * interpolator from the base rate up, and both filter in the shared branch buffers through
 * `runBranches`. Filter memory is kept per stage between blocks, and `reconfigure` zeroes it. With
 * no stages in force `process` returns false and leaves `out` unwritten.
 */
#include "dsp/sr/IIRConverter.h"

#include "dsp/kernels/FilterKernels.h"
#include "dsp/wave/Environment.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sr {

void allpassSection(const float* in, float* out, int count, float coefficient, std::span<float, 2> state) {
    float lastIn = state[0];
    float lastOut = state[1];
    for (int i = 0; i < count; ++i) {
        const float x = in[i];
        // With a coefficient of 0.5 and a zero state, the input 1, 0, 0 gives 0.5, 0.75, -0.375.
        lastOut = coefficient * (x - lastOut) + lastIn;
        lastIn = x;
        out[i] = lastOut;
    }
    // A NaN or infinity stays in the feedback once it gets there, so the last output tells for the
    // whole block. Zeroing the state keeps it out of the next one.
    const bool isSound = std::isfinite(lastOut);
    state[0] = isSound ? lastIn : 0.0f;
    state[1] = isSound ? lastOut : 0.0f;
}

// The highest stage runs its branches at half the top rate: 8 / 2 = 4 times the block, so 256
// samples for a block of 64.
IIRConverter::IIRConverter(IIRConverterStyle& style)
    : ConverterBase(style.environment()), style(style), branch0(environment().maxBlockSize() * style.maxFactor() / 2),
      branch1(branch0.size()) {}

void IIRConverter::reconfigure() {
    states = {};
    style.update();
}

void IIRConverter::runBranches(const EllipticHalfband& design, std::size_t stage, int count) {
    const std::span<const float> coefficients = design.coefficients();
    float* first = branch0.data();
    float* second = branch1.data();
    // Order 7 has three coefficients: the first two run as a pair, and the third goes through
    // branch 0 alone, using the first half of its pair state.
    for (std::size_t i = 0; i < coefficients.size(); i += 2) {
        PairState& state = states[stage][i / 2];
        if (i + 1 < coefficients.size())
            allpassPairKernel(first, second, first, second, count, coefficients[i], coefficients[i + 1], state.data());
        else
            allpassSection(first, first, count, coefficients[i], std::span{state}.first<2>());
    }
}

bool IIRDecimator::process(const float* in, float* out, int numSamples) {
    const std::span<const EllipticHalfband> stages = style.update();
    // The index is unsigned, so it is tested before it is decremented. For 64 outputs and three
    // stages, `count` is 256, 128, then 64.
    for (std::size_t stage = stages.size(); stage-- > 0;) {
        const int count = numSamples << stage;
        // After the first stage `in` is branch 0, whose samples are read before they are overwritten.
        for (int i = 0; i < count; ++i) {
            // Taking the odd sample of the pair before gives branch 1 its 1/z; `previousOdd`
            // carries it over the block boundary.
            branch1[i] = 0.5f * previousOdd[stage];
            previousOdd[stage] = in[2 * i + 1];
            branch0[i] = 0.5f * in[2 * i];
        }
        runBranches(stages[stage], stage, count);

        float* sum = stage == 0 ? out : branch0.data();
        std::transform(branch0.data(), branch0.data() + count, branch1.data(), sum, std::plus{});
        in = sum;
    }
    return !stages.empty();
}

void IIRDecimator::reconfigure() {
    IIRConverter::reconfigure();
    // Otherwise the first new block would start with an odd sample of the old signal.
    previousOdd = {};
}

bool IIRInterpolator::process(const float* in, float* out, int numSamples) {
    const std::span<const EllipticHalfband> stages = style.update();
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        const int count = numSamples << stage;
        // From the second stage on `in` is `out`, so both copies must be made before the loop
        // below overwrites it.
        std::copy_n(in, count, branch0.data());
        std::copy_n(in, count, branch1.data());
        runBranches(stages[stage], stage, count);

        for (int i = 0; i < count; ++i) {
            // Writing branch 1 one place later is its 1/z. There is no factor of 0.5 as in the
            // decimator, because doubling the rate calls for a gain of 2.
            out[2 * i] = branch0[i];
            out[2 * i + 1] = branch1[i];
        }
        in = out;
    }
    return !stages.empty();
}

} // namespace sr
