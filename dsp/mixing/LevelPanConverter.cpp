#include "dsp/mixing/LevelPanConverter.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorKernels.h"

using simd::Float4;

namespace {

constexpr float highestGain = 100000.0f;

} // namespace

LevelPanConverter::LevelPanConverter(wave::Environment& environment)
    : MultiProducer(environment, 2), gain(environment, 1.0f, 0.0f, highestGain),
      balance(environment, 0.0f, -1.0f, 1.0f) {}

void LevelPanConverter::propertyChanged(AbstractProperty& /*property*/) {
    environment().endShortcuts(); // The outputs may relay the gain that `invert` now negates.
}

void LevelPanConverter::processOutputs(std::span<float* const> out, int numSamples, wave::Trigger /*trigger*/) {
    balance.ownSource.countAsHeardWith(nullptr); // It is pulled below.
    wave::Block gains = gain.pull(numSamples);
    const wave::Block& balances = balance.pull(numSamples);
    if (invert) {
        vectorScale(gains.samples, -1.0f, out[0], numSamples);
        gains.samples = out[0];
    }
    if (balances.isConstantAt(0.0f)) {
        deliver(0, gains);
        deliver(1, gains);
        // A balance of its own that rests changes only by ending the shortcuts, and nothing else reads the gain's.
        if (!invert && gain.source == &gain.ownSource && balance.source == &balance.ownSource) {
            relay(0, gain.ownSource);
            relay(1, gain.ownSource);
            balance.ownSource.countAsHeardWith(&gain.ownSource);
        }
        return;
    }

    // The right side first: the gains may lie in the left output.
    const auto right = [](Float4 g, Float4 p) { return g * (1.0f + min(p, 0.0f)); };
    const auto left = [](Float4 g, Float4 p) { return g * (1.0f - max(p, 0.0f)); };
    simd::transform(out[1], numSamples, right, gains.samples, balances.samples);
    simd::transform(out[0], numSamples, left, gains.samples, balances.samples);
    const bool isConstant = gains.isConstant && balances.isConstant;
    deliver(0, {out[0], isConstant});
    deliver(1, {out[1], isConstant});
}
