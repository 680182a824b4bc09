/*
 * Connects graph nodes to the converters between a base rate and its multiple. The two produce
 * methods translate the sample count by the factor, so that each process method counts at the base
 * rate. The interpolator and decimator nodes drop their history after a gap, and at factor 1 the
 * input block itself is delivered and out stays untouched.
 */
#include "dsp/sr/ConverterFilters.h"

#include "dsp/kernels/Float4.h"
#include "dsp/wave/SubEnvironment.h"

namespace sr {

void ConverterFilterBase::convert(ConverterBase& converter, const wave::Block& in, float* out, int numSamples) {
    if (!converter.process(in.samples, out, numSamples))
        handOnInput(in);
}

void ConverterFilterBase::handOnInput(const wave::Block& in) {
    deliver(in);
    // A change of factor ends the shortcuts of both environments.
    if (input)
        relay(*input);
}

void InterpolatorFilterBase::produce(float* out, int numSamples, wave::Trigger trigger) {
    // Checked here because continuity is measured with the count of this node's own, oversampled
    // environment, while process receives the smaller one: 256 samples at 4x become 64.
    missedABlock = !continuesLastBlock(numSamples);
    const int baseSamples = numSamples / factor();
    process(pullInput(baseSamples), out, baseSamples, trigger);
}

void DecimatorFilterBase::produce(float* out, int numSamples, wave::Trigger trigger) {
    // This environment's silent block is too short to stand for an oversampled input.
    if (input)
        process(input->pullBlock(numSamples * factor()), out, numSamples, trigger);
    else
        deliver(environment().silence());
}

InterpolatorFilter::InterpolatorFilter(wave::SubEnvironment& subEnvironment, ConverterStyle& style)
    : InterpolatorFilterBase(subEnvironment, style), interpolator(style) {
    subEnvironment.addResettable(*this);
}

void InterpolatorFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    // Must precede the conversion, or samples from before the gap would run into the new block.
    if (missedABlock)
        interpolator.forgetSignal();
    convert(interpolator, in, out, numSamples);
}

DecimatorFilter::DecimatorFilter(ConverterStyle& style) : DecimatorFilterBase(style), decimator(style) {
    environment().addResettable(*this);
}

void DecimatorFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    if (!continuesLastBlock(numSamples))
        decimator.forgetSignal();
    convert(decimator, in, out, numSamples);
}

void SkipDecimatorFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const int step = factor();
    if (step < 2)
        return handOnInput(in);
    int i = 0;
    // At 4x, the first lane of each of four groups of four.
    if (step == simd::lanes) {
        constexpr int lanes = simd::lanes;
        for (; i + lanes <= numSamples; i += lanes) {
            // Four outputs consume sixteen inputs: at i = 4 the group starts at input 16, and
            // outputs 4 to 7 take inputs 16, 20, 24 and 28.
            const float* group = in.samples + lanes * i;
            const __m128 firstTwo = _mm_unpacklo_ps(_mm_loadu_ps(group), _mm_loadu_ps(group + lanes));
            const __m128 lastTwo = _mm_unpacklo_ps(_mm_loadu_ps(group + 2 * lanes), _mm_loadu_ps(group + 3 * lanes));
            _mm_storeu_ps(out + i, _mm_movelh_ps(firstTwo, lastTwo));
        }
    }
    // Does all the work at 2x, and at 4x the up to three samples left over.
    for (; i < numSamples; ++i)
        out[i] = in[i * step];
}

} // namespace sr
