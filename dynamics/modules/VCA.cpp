#include "dynamics/modules/VCA.h"

#include "dsp/kernels/Float4.h"
#include "dynamics/Layout.h"

#include <algorithm>

namespace {

/// The inputs of the audio router and of the gain router.
constexpr int directPath = 0;
constexpr int delayedPath = 1;

/// Covers the samples by which D is rounded up, at any sample rate from 4 kHz.
constexpr float gainDelayMarginMs = 1.0f;

} // namespace

DynamicsEngine::VCA::VCA(wave::Environment& environment, const Layout& layout)
    : FilterBase(environment, wave::OwnBuffer::no), lookAhead(environment, 0.0f, 0.0f, layout.maxLookAheadMs),
      numConvolvers(0, 0, layout.maxGainPathConvolvers, this), layout(layout), audioInput(environment, input),
      audioDelay(environment), audioRouter(environment, 2), lookAheadMixer(*this), gainInput(environment, gainSource),
      gainDelay(environment, layout.maxLookAheadMs + gainDelayMarginMs), gainRouter(environment, 2),
      dbToFactor(environment, DBConverter::Conversion::dbToAmpl), factorConverter(environment),
      domainRouter(environment, 3), outputMixer(environment, 1) {
    audioDelay.input = &audioInput;
    audioRouter.setInput(directPath, &audioInput);
    audioRouter.setInput(delayedPath, &audioDelay);

    gainDelay.interpretation = DelayLine::DelayInterpretation::samples;
    gainDelay.delay.source = &lookAheadMixer;
    gainDelay.input = &gainInput;
    gainRouter.setInput(directPath, &gainInput);
    gainRouter.setInput(delayedPath, &gainDelay);

    dbToFactor.input = &gainRouter;
    factorConverter.input = &gainRouter;
    domainRouter.selection = domain.get();
    domainRouter.setInput(amplitudeDomain, &factorConverter);
    domainRouter.setInput(decibelDomain, &dbToFactor);
    domainRouter.setInput(amplitudeInverseDomain, &gainRouter);

    outputMixer.input(0).setSignal(&audioRouter);
    outputMixer.input(0).source = &domainRouter;

    environment.addResettable(*this);
    VCA::reset();
}

void DynamicsEngine::VCA::setConvolverLatency(int samples) {
    convolverLatency = samples;
    reset();
}

void DynamicsEngine::VCA::reset() {
    lookAheadMixer.reset();
    const float rate = environment().sampleRate();
    const int longestWait = numConvolvers.maximum * convolverLatency;
    audioDelay.setMaxDelay(layout.lookAheadSamples(rate) + longestWait);
    updateAudioDelay();
}

void DynamicsEngine::VCA::updateAudioDelay() {
    audioDelay.setDelay(layout.lookAheadSamples(environment().sampleRate()) + numConvolvers.get() * convolverLatency);
}

void DynamicsEngine::VCA::propertyChanged(AbstractProperty& property) {
    if (&property == &domain) {
        domainRouter.selection = domain.get();
    } else if (&property == &numConvolvers) {
        updateAudioDelay();
    } else {
        const int path = lookAheadEnabled && lookAheadStages.get() > 0 ? delayedPath : directPath;
        audioRouter.selection = path;
        gainRouter.selection = path;
    }
}

void DynamicsEngine::VCA::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(outputMixer.pullBlock(numSamples));
    relay(outputMixer);
}

void DynamicsEngine::VCA::LookAheadMixer::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    const float rate = environment().sampleRate();
    const int depth = vca.layout.lookAheadSamples(rate);
    const auto delayFor = [=](float ms) { return static_cast<float>(depth - static_cast<int>(ms * 0.001 * rate)); };

    const wave::Block lookAheadMs = vca.lookAhead.pull(numSamples);
    if (!lookAheadMs.isConstant) {
        std::transform(lookAheadMs.samples, lookAheadMs.samples + numSamples, out, delayFor);
        return;
    }
    deliverConstant(delayFor(lookAheadMs[0]), numSamples);
    // Until the look-ahead moves; a change of rate resets the VCA, which ends this.
    if (vca.lookAhead.source->restsUnheard(environment(), numSamples))
        rest(numSamples);
}

void DynamicsEngine::VCA::LookAheadMixer::reset() {
    endShortcut();
}

void DynamicsEngine::VCA::GainFactorConverter::process(const wave::Block& in, float* out, int numSamples,
                                                       wave::Trigger /*trigger*/) {
    const auto remainder = [](simd::Float4 removed) { return 1.0f - removed; };
    simd::transform(out, numSamples, remainder, in.samples);
}
