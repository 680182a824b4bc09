/*
 * The balance is pulled first, because it decides which inputs are needed. Constant at an end, it
 * leaves one input to pull and hand on, with a relay if the balance also rests. Otherwise both
 * inputs are pulled and `blend` weighs them by the gains of the chosen law, four samples at a
 * time.
 */
#include "dsp/mixing/EffectMixer.h"

#include "dsp/kernels/VectorMath.h"

using simd::Float4;

namespace {

struct Gains {
    Float4 first;
    Float4 second;
};

Gains centreFullGains(Float4 balance) {
    // Only the side being left is turned down: a balance of 0.5 gives gains of 0.5 and 1.
    return {1.0f - max(balance, 0.0f), 1.0f + min(balance, 0.0f)};
}

Gains linearGains(Float4 balance) {
    const Float4 share = (balance + 1.0f) * 0.5f;
    return {1.0f - share, share};
}

// The cosine as a second sine: the root of 1 - sine^2 would lose half the digits near the end.
Gains equalPowerGains(Float4 balance) {
    constexpr float quarterPi = std::numbers::pi_v<float> / 4;
    // The angles add up to a quarter turn, so the squared gains add up to 1; at -1 the gains are 1
    // and 0.
    return {abs(vectorSin((1.0f - balance) * quarterPi)), vectorSin((1.0f + balance) * quarterPi)};
}

template <Gains (*law)(Float4)>
void blend(const float* first, const float* second, const wave::Block& balance, float* out, int numSamples) {
    const auto weigh = [](Float4 a, Float4 b, const Gains& gains) { return a * gains.first + b * gains.second; };
    if (balance.isConstant) {
        // The law is worked out once for a constant balance, which spares two sines for every four
        // samples under equal power.
        const auto resting = [&, gains = law(balance[0])](Float4 a, Float4 b) { return weigh(a, b, gains); };
        simd::transform(out, numSamples, resting, first, second);
    } else {
        const auto moving = [&](Float4 a, Float4 b, Float4 m) { return weigh(a, b, law(m)); };
        simd::transform(out, numSamples, moving, first, second, balance.samples);
    }
}

} // namespace

void EffectMixer::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    const auto pull = [&](wave::Producer* input) { return pullOrSilence(input, environment(), numSamples).samples; };
    const wave::Block& balances = balance.pull(numSamples);
    const bool firstAlone = balances.isConstantAt(-1.0f);
    if (firstAlone || balances.isConstantAt(1.0f)) {
        wave::Producer* const input = firstAlone ? first : second;
        // A balance that rests cannot move without ending the shortcuts.
        if (input && balance.source->restsUnheard(environment(), numSamples)) {
            deliver(input->pullBlock(numSamples));
            relay(*input);
        } else {
            // A missing input gives silence here, and a balance that may still move gets no relay,
            // so it is looked at again in the next block.
            deliver(pull(input));
        }
        return;
    }

    const float* a = pull(first);
    const float* b = pull(second);
    if (panningLaw == PanningLaw::centreFull)
        blend<centreFullGains>(a, b, balances, out, numSamples);
    else if (panningLaw == PanningLaw::linear)
        blend<linearGains>(a, b, balances, out, numSamples);
    else
        blend<equalPowerGains>(a, b, balances, out, numSamples);
}
