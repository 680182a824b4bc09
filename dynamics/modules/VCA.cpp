#include "dynamics/modules/VCA.h"

#include "dsp/kernels/Float4.h"
#include "dsp/math/Decibels.h"
#include "dynamics/Layout.h"

#include <algorithm>
#include <utility>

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
    outputMixer.input(0).source = &factorOutput;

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
    // An unheard router would not fade from where the leader's does.
    computeOwnGainFactor(true);
    if (&property == &domain) {
        expressDelayedGainIn(domain.get());
        domainRouter.selection = domain.get();
    } else if (&property == &numConvolvers) {
        updateAudioDelay();
    } else {
        const int path = lookAheadEnabled && lookAheadStages.get() > 0 ? delayedPath : directPath;
        audioRouter.selection = path;
        gainRouter.selection = path;
    }
}

void DynamicsEngine::VCA::expressDelayedGainIn(int toDomain) {
    const int fromDomain = std::exchange(delayedGainDomain, toDomain);
    if (fromDomain == toDomain)
        return;
    const auto toFactor = [fromDomain](float gain) {
        switch (fromDomain) {
        case amplitudeDomain:
            return 1.0f - gain;
        case decibelDomain:
            return dbToGain(gain);
        default:
            return gain;
        }
    };
    gainDelay.rewriteHeld([&toFactor, toDomain](float gain) {
        const float factor = toFactor(gain);
        switch (toDomain) {
        case amplitudeDomain:
            return 1.0f - factor;
        case decibelDomain:
            return gainToDb(factor);
        default:
            return factor;
        }
    });
}

bool DynamicsEngine::VCA::takeGainFactorOf(VCA& leader) {
    if (factorLeader == &leader)
        return true;
    const auto settledAlike = [](const Router& own, const Router& other) {
        return own.selection.get() == other.selection.get() && own.isSettled() && other.isSettled();
    };
    const bool alike = &leader != this && factorLeader == nullptr && gainSource == leader.gainSource &&
                       settledAlike(gainRouter, leader.gainRouter) && settledAlike(domainRouter, leader.domainRouter) &&
                       (gainRouter.selection.get() != delayedPath || gainDelay.hasSameStateAs(leader.gainDelay));
    if (!alike)
        return false;
    factorLeader = &leader;
    environment().endShortcuts(); // `factorOutput` relays the own factor.
    return true;
}

bool DynamicsEngine::VCA::computeOwnGainFactor(bool handOver) {
    VCA* const leader = std::exchange(factorLeader, nullptr);
    if (leader == nullptr)
        return true;
    environment().endShortcuts();
    if (!handOver || gainRouter.selection.get() != delayedPath)
        return true;
    if (!gainDelay.copyStateFrom(leader->gainDelay))
        return false;
    delayedGainDomain = leader->delayedGainDomain;
    return true;
}

void DynamicsEngine::VCA::FactorOutput::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    if (VCA* leader = vca.factorLeader) {
        deliver(leader->domainRouter.pullBlock(numSamples));
        // A control that rests unheard needs no pulls until the shortcuts end.
        const bool delayed = vca.gainRouter.selection.get() == delayedPath;
        if (delayed)
            static_cast<void>(vca.gainDelay.delay.pull(numSamples));
        if (!delayed || vca.gainDelay.delay.source->restsUnheard(environment(), numSamples))
            relay(leader->domainRouter);
        return;
    }
    deliver(vca.domainRouter.pullBlock(numSamples));
    relay(vca.domainRouter);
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
