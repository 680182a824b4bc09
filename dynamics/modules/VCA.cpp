/*
 * Multiplies audio by a gain signal through a graph of producers that are pulled block by block.
 * The gain passes a glide, an optional delay and a conversion to a linear factor, which the output
 * mixer applies to the direct or delayed audio. Property changes pick the routes and rewrite gains
 * already held. One instance can take its factor from another while both hold the same gain state,
 * and copies that state when it goes back to its own. Whatever changes a relayed source or wakes a
 * resting producer must end the shortcuts.
 */
#include "dynamics/modules/VCA.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorMath.h"
#include "dsp/math/Decibels.h"
#include "dynamics/Layout.h"
#include "dynamics/modules/Capacitor.h"

#include <algorithm>
#include <array>
#include <cmath>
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
      gainGlide(environment, domain.get()), gainDelay(environment, layout.maxLookAheadMs + gainDelayMarginMs),
      gainRouter(environment, 2), dbToFactor(environment, DBConverter::Conversion::dbToAmpl),
      factorConverter(environment), domainRouter(environment, 3), outputMixer(environment, 1) {
    audioDelay.input = &audioInput;
    audioRouter.setInput(directPath, &audioInput);
    audioRouter.setInput(delayedPath, &audioDelay);

    gainDelay.interpretation = DelayLine::DelayInterpretation::samples;
    gainDelay.delay.source = &lookAheadMixer;
    gainGlide.input = &gainInput;
    gainDelay.input = &gainGlide;
    gainRouter.setInput(directPath, &gainGlide);
    gainRouter.setInput(delayedPath, &gainDelay);

    dbToFactor.input = &gainRouter;
    factorConverter.input = &gainRouter;
    domainRouter.selection = domain.get();
    domainRouter.setInput(amplitudeDomain, &factorConverter);
    domainRouter.setInput(decibelDomain, &dbToFactor);
    domainRouter.setInput(amplitudeInverseDomain, &gainRouter);

    outputMixer.input(0).setSignal(&audioRouter);
    // The mixer reads `factorOutput` rather than `domainRouter`, so a leader's factor can take
    // over without rewiring.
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
    gainGlide.reset();
    const float rate = environment().sampleRate();
    const int longestWait = numConvolvers.maximum * convolverLatency;
    // Room is made for the most convolvers allowed, so a later change of `numConvolvers` only
    // moves the delay within it. With D at 480 samples and at most 2 convolvers of 64, the room is
    // 608; with one in use the delay is 544.
    audioDelay.setMaxDelay(layout.lookAheadSamples(rate) + longestWait);
    updateAudioDelay();
}

void DynamicsEngine::VCA::updateAudioDelay() {
    audioDelay.setDelay(layout.lookAheadSamples(environment().sampleRate()) + numConvolvers.get() * convolverLatency);
}

void DynamicsEngine::VCA::propertyChanged(AbstractProperty& property) {
    // An unheard router would not fade from where the leader's does.
    computeOwnGainFactor(true);
    // This has to follow the hand-over above: gains taken over from a leader are still written in
    // the old domain and need converting too.
    if (&property == &domain) {
        expressDelayedGainIn(domain.get());
        domainRouter.selection = domain.get();
    } else if (&property == &numConvolvers) {
        updateAudioDelay();
    } else {
        // Audio and gain switch together, because a delay on one side alone would put them out of
        // step.
        const int path = lookAheadEnabled && lookAheadStages.get() > 0 ? delayedPath : directPath;
        audioRouter.selection = path;
        gainRouter.selection = path;
    }
}

void DynamicsEngine::VCA::expressDelayedGainIn(int toDomain) {
    gainGlide.expressIn(toDomain);
    // The delay's domain is tracked apart from the glide's, because a hand-over on the direct path
    // copies the glide but not the delay.
    const int fromDomain = std::exchange(delayedGainDomain, toDomain);
    if (fromDomain != toDomain)
        gainDelay.rewriteHeld([=](std::span<float> held) { convertGains(held, fromDomain, toDomain); });
}

float DynamicsEngine::VCA::convertGain(float gain, int fromDomain, int toDomain) {
    // Goes by way of the linear factor, so the three domains need no formula for each pair. A
    // fraction of 0.25 becomes the factor 0.75; 0 dB becomes the factor 1, which is a fraction of
    // 0.
    float factor = gain;
    if (fromDomain == amplitudeDomain)
        factor = 1.0f - gain;
    else if (fromDomain == decibelDomain)
        factor = dbToGain(gain);

    if (toDomain == amplitudeDomain)
        return 1.0f - factor;
    if (toDomain == decibelDomain)
        return gainToDb(factor);
    return factor;
}

void DynamicsEngine::VCA::convertGains(std::span<float> gains, int fromDomain, int toDomain) {
    // The vector forms of the conversions: the C runtime's are slow under MinGW.
    const auto convert = [=](simd::Float4 gain) {
        simd::Float4 factor = gain;
        if (fromDomain == amplitudeDomain)
            factor = 1.0f - gain;
        else if (fromDomain == decibelDomain)
            factor = simd::dbToGain(gain);

        if (toDomain == amplitudeDomain)
            return 1.0f - factor;
        if (toDomain == decibelDomain)
            return simd::gainToDb(factor);
        return factor;
    };

    const std::size_t whole = gains.size() / simd::lanes * simd::lanes;
    for (std::size_t i = 0; i < whole; i += simd::lanes)
        simd::store(&gains[i], convert(simd::load(&gains[i])));
    // The rest through a group of its own, since the ring may end right after them.
    std::array<float, simd::lanes> rest{};
    const auto tail = gains.subspan(whole);
    std::ranges::copy(tail, rest.begin());
    simd::store(rest.data(), convert(simd::load(rest.data())));
    // Only the tail's own gains go back; the results for the zeros that fill up the group are
    // dropped.
    std::copy_n(rest.begin(), tail.size(), tail.begin());
}

void DynamicsEngine::VCA::glideToNewGain() {
    const float rate = environment().sampleRate();
    gainGlide.start(static_cast<int>(Capacitor::listeningSeconds * rate), static_cast<int>(glideMs * 0.001f * rate));
}

bool DynamicsEngine::VCA::takeGainFactorOf(VCA& leader) {
    if (factorLeader == &leader)
        return true;
    // During a fade a router mixes two paths, so equal selections alone do not prove equal output.
    const auto settledAlike = [](const Router& own, const Router& other) {
        return own.selection.get() == other.selection.get() && own.isSettled() && other.isSettled();
    };
    // The factor must not jump when the leader's replaces it, so what shapes it has to match. The
    // delay counts just on the delayed path, since its content is unheard on the direct one.
    const bool alike = &leader != this && factorLeader == nullptr && gainSource == leader.gainSource &&
                       settledAlike(gainRouter, leader.gainRouter) && settledAlike(domainRouter, leader.domainRouter) &&
                       gainGlide.hasSameStateAs(leader.gainGlide) &&
                       (gainRouter.selection.get() != delayedPath || gainDelay.hasSameStateAs(leader.gainDelay));
    if (!alike)
        return false;
    factorLeader = &leader;
    environment().endShortcuts(); // `factorOutput` relays the own factor.
    return true;
}

bool DynamicsEngine::VCA::computeOwnGainFactor(bool handOver) {
    // Clearing the leader first makes a second call do nothing. The own factor is used from here
    // on, even if copying the delay fails below and the result is false.
    VCA* const leader = std::exchange(factorLeader, nullptr);
    if (leader == nullptr)
        return true;
    environment().endShortcuts();
    if (handOver)
        gainGlide.copyStateFrom(leader->gainGlide);
    if (!handOver || gainRouter.selection.get() != delayedPath)
        return true;
    if (!gainDelay.copyStateFrom(leader->gainDelay))
        return false;
    // The copied gains are written in the leader's domain, so this record moves with them;
    // otherwise a later domain change would convert them from the wrong form.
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
        // Relaying would bypass this method and with it the pull above, so on the delayed path it
        // waits until the control rests.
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
    // At 48 kHz with D at 480, a look-ahead of 2 ms gives 480 - 96 = 384, so the gain arrives 96
    // samples ahead of the audio.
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

void DynamicsEngine::VCA::GainGlide::start(int waitSamples, int glideSamples) {
    // A glide of no samples would divide by zero in `process`, and an infinite last gain would
    // turn into NaN where its share reaches 0.
    if (!heard || !std::isfinite(lastGain) || glideSamples < 1)
        return;
    // Starting from the last sample handed on, even in the middle of an earlier glide, avoids a
    // jump.
    from = lastGain;
    wait = std::max(waitSamples, 0);
    length = wait + glideSamples;
    position = 0;
    environment().endShortcuts(); // this may rest
}

void DynamicsEngine::VCA::GainGlide::reset() {
    heard = false;
    // Equal position and length mean that no glide runs. `lastGain` stays, but `heard` keeps
    // `start` from using it.
    position = length;
    environment().endShortcuts(); // what follows may rest, and pull nothing
}

bool DynamicsEngine::VCA::GainGlide::hasSameStateAs(const GainGlide& other) const {
    return state(*this) == state(other);
}

void DynamicsEngine::VCA::GainGlide::copyStateFrom(const GainGlide& other) {
    state(*this) = state(other);
}

void DynamicsEngine::VCA::GainGlide::expressIn(int domain) {
    if (domain == heldDomain)
        return;
    lastGain = convertGain(lastGain, heldDomain, domain);
    from = convertGain(from, heldDomain, domain);
    heldDomain = domain;
}

void DynamicsEngine::VCA::GainGlide::process(const wave::Block& in, float* out, int numSamples,
                                             wave::Trigger /*trigger*/) {
    heard = true;
    if (position >= length) {
        deliver(in);
        lastGain = in.isConstant ? in[0] : in[numSamples - 1];
        // Resting skips this method, and `lastGain` stays right meanwhile because the input is
        // constant.
        if (in.isConstant && input->restsUnheard(environment(), numSamples))
            rest(numSamples);
        return;
    }

    // The old gain holds while the new one is still finding the input's level.
    const int holding = std::clamp(wait - position, 0, numSamples);
    std::fill(out, out + holding, from);
    // Then 1 - 3s^2 + 2s^3 of the way from the new gain back to the old, for s from 0 to 1.
    const int gliding = std::min(numSamples, length - position);
    const float step = 1.0f / static_cast<float>(length - wait);
    for (int i = holding; i < gliding; ++i) {
        // Adding 1 lets the first gliding sample move already and the last one land on the new
        // gain: with a wait of 100 and a glide of 240, s runs from 1/240 at position 100 to 1 at
        // position 339.
        const float s = static_cast<float>(position + i + 1 - wait) * step;
        const float share = 1.0f - s * s * (3.0f - 2.0f * s);
        const float gain = in[in.isConstant ? 0 : i];
        out[i] = gain + share * (from - gain);
    }
    if (in.isConstant)
        std::fill(out + gliding, out + numSamples, in[0]);
    else
        std::copy(in.samples + gliding, in.samples + numSamples, out + gliding);
    // `gliding` is at most what was left, so the position stops exactly at `length` and the next
    // block is handed on unchanged.
    position += gliding;
    lastGain = out[numSamples - 1];
}

void DynamicsEngine::VCA::GainFactorConverter::process(const wave::Block& in, float* out, int numSamples,
                                                       wave::Trigger /*trigger*/) {
    // The same formula as in `convertGain`, so a gain rewritten in the delay still gives the same
    // factor here.
    const auto remainder = [](simd::Float4 removed) { return 1.0f - removed; };
    simd::transform(out, numSamples, remainder, in.samples);
}
