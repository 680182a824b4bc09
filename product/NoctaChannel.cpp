/*
 * Builds the signal graph of one audio channel and switches its paths as the modes change. The
 * constructor connects the nodes once; after that `updateRouting` mostly turns routers, so a mode
 * change needs no rewiring of the audio path. The engine receives two oversampled signals, the
 * audio and a trigger from the side chain, and the trigger borrows the audio's block while both
 * would be the same. When the oversampled part restarts, the trigger stays silent and then fades
 * in, and the envelopes are told when to listen. Meters tap the graph and are registered with the
 * owning processor, which also holds the nodes that stereo channels share.
 */
#include "product/NoctaChannel.h"

#include "dsp/math/Decibels.h"
#include "dsp/metering/RealTimeAudioBuffer.h"
#include "dynamics/modules/VCA.h"
#include "product/Routing.h"
#include "product/StereoNodes.h"

#include <algorithm>

namespace {

constexpr int wetInput = 0;
constexpr int dryInput = 1;

struct MeterStyle {
    LevelSource::Detection detection;
    float holdSeconds;
    float ceilingDb;
    float fallDbPerSecond;
};

constexpr float meterFloorDb = -80.0f;
// After a hold of 0.05 seconds, the fall from the ceiling of 4 dB to the floor of -80 dB takes 84
// / 40 = 2.1 seconds.
constexpr MeterStyle audioMeterStyle{LevelSource::Detection::highest, 0.05f, 4.0f, 40.0f};
// Of a gain the lowest value matters, since that is the deepest reduction. Without a hold and at
// 100 dB per millisecond, the reading practically follows the present gain.
constexpr MeterStyle gainMeterStyle{LevelSource::Detection::lowest, 0.0f, 80.0f, 100000.0f};
constexpr MeterStyle detectionMeterStyle{LevelSource::Detection::highest, 0.1f, 4.0f, 80.0f};

void setUpMeter(LevelMeter& meter, const MeterStyle& style, wave::Producer& input) {
    meter.detection_ = style.detection;
    // Off for all meters at first; `updateRouting` turns it on for the output meter alone.
    meter.latchOverloads = false;
    meter.fastHoldSeconds = style.holdSeconds;
    meter.ceiling = style.ceilingDb;
    meter.floor = meterFloorDb;
    meter.fastFallRate = style.fallDbPerSecond;
    meter.setInput(&input);
}

} // namespace

NoctaProcessor::NoctaChannel::SteepFilter::SteepFilter(wave::Environment& environment, Response kind,
                                                       FilterFreqParameter& cutOff)
    : GenericFilter(environment), ownUnit(environment) {
    // Set here and not in the initializer list, because the base class is constructed before
    // `ownUnit`.
    unit = &ownUnit;
    response = kind;
    slope = Slope::db48;
    cutOff.addFilter(frequency, mix);
}

// The order matters. The ends are wired first, because `wireGate` dereferences the sources of the
// wet and dry gains, which are set there. The routing is selected last, when the routers have
// their inputs.
NoctaProcessor::NoctaChannel::NoctaChannel(NoctaProcessor& processor) : Channel(processor), owner(processor) {
    inputGain.gain.setRange(0.0f, maxGain);
    outputGain.gain.setRange(0.0f, maxGain);
    if (owner.stereo)
        wireStereoEnds(*owner.stereo);
    else
        wireMonoEnds();
    wireSideChain();
    wireGate();
    wireMeters();
    setOutput(&auditionSelect);

    prepare();
    updateRouting();
}

void NoctaProcessor::NoctaChannel::SharedTrigger::allowSharing(bool allow) {
    // The detection interpolator takes up where the audio's is, as if it had heard the input all along.
    if (!allow && sharing)
        detection.copyStateFrom(audio);
    if (allow != allowed)
        environment().endShortcuts(); // A shared block is relayed.
    // Permission alone does not start the sharing. That is left to `produce`, once it has seen
    // both interpolators in the same state.
    sharing = sharing && allow;
    allowed = allow;
}

// A call during an entry starts it over with the new lengths. With a fade of 0 the position
// already equals the length, so the signal returns at once after the silence.
void NoctaProcessor::NoctaChannel::SharedTrigger::enterQuietly(int silent, int fade) {
    silentSamples = std::max(silent, 0);
    fadeSamples = std::max(fade, 0);
    fadePosition = 0;
    environment().endShortcuts(); // A shared block is relayed.
}

void NoctaProcessor::NoctaChannel::SharedTrigger::reset() {
    silentSamples = 0;
    fadePosition = fadeSamples;
}

void NoctaProcessor::NoctaChannel::SharedTrigger::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    const bool entering = silentSamples > 0 || fadePosition < fadeSamples;
    if (sharing) {
        if (entering) {
            // The entry is written to `out` and not into the shared block, since the engine's
            // audio input hears that block too and must not be faded.
            enter(audio.pullBlock(numSamples), out, numSamples);
            return;
        }
        deliver(audio.pullBlock(numSamples));
        relay(audio);
        return;
    }
    if (entering)
        enter(detection.pullBlock(numSamples), out, numSamples);
    else
        deliver(detection.pullBlock(numSamples));

    // An FIR filter forgets: after as many samples as it remembers, the same input has given both the same state. At
    // factor 1 it remembers nothing, so the routers must also have ended their fade to that input.
    if (allowed && std::ranges::all_of(route, &Router::isSettled)) {
        // The samples are not used. Both interpolators must have taken in this block before their
        // states can be compared, and sharing then begins with the next one.
        audio.pullBlock(numSamples);
        sharing = detection.hasSameStateAs(audio);
    }
}

// Silence and fade may span blocks. With 100 silent samples, a fade of 50 and blocks of 64, the
// first block is all zeros, the second has 36 zeros and 28 samples of fade, and the third ends the
// fade with 22 and copies the other 42.
void NoctaProcessor::NoctaChannel::SharedTrigger::enter(const wave::Block& heard, float* out, int numSamples) {
    const int silent = std::min(silentSamples, numSamples);
    std::fill_n(out, silent, 0.0f);
    silentSamples -= silent;
    // A smooth step, whose slope is 0 at both ends, so that not even the fade's corners reach a filter for onsets.
    int i = silent;
    for (; i < numSamples && fadePosition < fadeSamples; ++i, ++fadePosition) {
        // Sampled at the middle of each step, so the fade is symmetrical: over 4 samples the gains
        // are about 0.04, 0.32, 0.68 and 0.96. The loop's condition keeps the divisor above 0.
        const float x = (static_cast<float>(fadePosition) + 0.5f) / static_cast<float>(fadeSamples);
        out[i] = heard[i] * x * x * (3.0f - 2.0f * x);
    }
    std::copy(heard.samples + i, heard.samples + numSamples, out + i);
    deliver(out);
}

void NoctaProcessor::NoctaChannel::letDetectionEnterQuietly(int silentSamples, int fadeSamples, int listeningSamples) {
    trigger.enterQuietly(silentSamples, fadeSamples);
    // Limits negative lengths as the trigger does, so both agree on when the entry ends. From
    // position 10000, with 64 silent, 128 fading and 256 listening samples, the envelopes hear the
    // input from 10192 to 10448.
    const std::int64_t whole = owner.subEnvironment.position() + std::max(silentSamples, 0) + std::max(fadeSamples, 0);
    engineProcessor.restartEnvelopesAtInputBetween(whole, whole + std::max(listeningSamples, 0));
}

void NoctaProcessor::NoctaChannel::wireStereoEnds(StereoNodes& shared) {
    const int channel = getIndex();

    shared.inputEncoder.setInput(channel, &getMainInput());
    // The encoder needs both channels, so each channel feeds it and takes back its own output. The
    // switch picks between the plain signal and the encoded one.
    connectSwitch(inputModeSelect, getMainInput(), shared.inputEncoder.output(channel));
    inputGain.input = &inputModeSelect;
    // Taken before the input gain, which therefore acts on the wet path and the internal side
    // chain but not on the dry signal.
    dryDelay.input = &inputModeSelect;

    shared.sideChainEncoder.setInput(channel, &getSideChainSource());
    connectSwitch(sideChainModeSelect, getSideChainSource(), shared.sideChainEncoder.output(channel));
    connectSwitch(sideChainSelect, inputGain, sideChainModeSelect);

    inputGain.gain.source = &shared.inputLevelPan.output(channel);
    wetGain.source = &shared.wetLevelPan.output(channel);
    dryGain.source = &shared.dryLevelPan.output(channel);
    outputGain.gain.source = &shared.outputLevelPan.output(channel);

    shared.outputDecoder.setInput(channel, &outputGain);
    connectSwitch(outputModeSelect, outputGain, shared.outputDecoder.output(channel));
    shared.auditionLinker.setInput(channel, &highPassFilter);
    connectSwitch(auditionSelect, outputModeSelect, shared.auditionLinker.output(channel));
}

// With one channel there is nothing to encode or pan, so the level parameters drive the gains
// directly and the mode routers are left out.
void NoctaProcessor::NoctaChannel::wireMonoEnds() {
    inputGain.input = &getMainInput();
    dryDelay.input = &getMainInput();
    connectSwitch(sideChainSelect, inputGain, getSideChainSource());

    owner.inputLevel.addTarget(inputGain.gain);
    owner.wetLevel.addTarget(wetGain);
    owner.dryLevel.addTarget(dryGain);
    owner.outputLevel.addTarget(outputGain.gain);

    connectSwitch(auditionSelect, outputGain, highPassFilter);
}

void NoctaProcessor::NoctaChannel::wireSideChain() {
    lowPassFilter.input = &sideChainSelect;
    highPassFilter.input = &lowPassFilter;
    // One switch passes both filters by, since they are in series behind the same source.
    connectSwitch(filterSelect, sideChainSelect, highPassFilter);
    detectionInterpolator.input = &filterSelect;
    engineProcessor.setTriggerInput(trigger);
}

void NoctaProcessor::NoctaChannel::wireGate() {
    audioInterpolator.input = &inputGain;
    engineProcessor.input = &audioInterpolator;
    decimator.input = &engineProcessor;

    // Outside expert mode the mixer gets these fixed gains, so the wet signal passes alone and the
    // user's wet and dry levels have no effect.
    connectSwitch(wetGainSelect, owner.unityGain, *wetGain.source);
    connectSwitch(dryGainSelect, owner.zeroGain, *dryGain.source);
    wetDryMixer.input(wetInput).source = &wetGainSelect;
    wetDryMixer.input(wetInput).setSignal(&decimator);
    wetDryMixer.input(dryInput).source = &dryGainSelect;
    wetDryMixer.input(dryInput).setSignal(&dryDelay);
    outputGain.input = &wetDryMixer;
}

void NoctaProcessor::NoctaChannel::wireMeters() {
    detectionDecimator.input = &owner.engineLinker->output(getIndex());
    setUpMeter(inputMeter, audioMeterStyle, inputGain);
    setUpMeter(outputMeter, audioMeterStyle, auditionSelect);
    setUpMeter(gainMeter, gainMeterStyle, engineProcessor.vca(0).gainFactor());
    setUpMeter(detectionMeter, detectionMeterStyle, detectionDecimator);
    for (LevelMeter* meter : {&inputMeter, &outputMeter, &detectionMeter})
        owner.meters.add(*meter);
    // This meter reads the engine's gain in the oversampled environment, so it is kept apart from
    // those that run at the host's rate.
    owner.engineMeters.add(gainMeter);

    // In the order of `LevelSourceId`.
    for (LevelSource* source : std::initializer_list<LevelSource*>{&inputMeter, this, &gainMeter, &detectionMeter})
        owner.addLevelSource(*source);

    owner.displayBuffer->measurement(static_cast<int>(AudioSourceId::input)).setSource(getIndex(), &inputGain);
    owner.displayBuffer->measurement(static_cast<int>(AudioSourceId::output)).setSource(getIndex(), &auditionSelect);
}

void NoctaProcessor::NoctaChannel::updateRouting() {
    const Modes& modes = owner.modes;
    for (Router* modeSelect : {&inputModeSelect, &sideChainModeSelect, &outputModeSelect})
        setSwitch(*modeSelect, modes.isMidSide());
    for (Router* expertSelect : {&wetGainSelect, &dryGainSelect, &filterSelect})
        setSwitch(*expertSelect, modes.expertMode);
    setSwitch(sideChainSelect, modes.isSideChainExternal());
    // Only expert mode can give the side chain another signal or filter it.
    trigger.allowSharing(!modes.expertMode);
    setSwitch(auditionSelect, modes.isAuditioning());

    // While auditioning, the output is the side chain: the input meter is cut off, and overloads
    // are not latched.
    inputMeter.setInput(modes.isAuditioning() ? nullptr : &inputGain);
    outputMeter.latchOverloads = !modes.isAuditioning();
    playsSideChain = modes.isAuditioning();
}

void NoctaProcessor::NoctaChannel::settleDetection() {
    // Until the audition switch has finished its fade, the side chain can still be heard, so a
    // jump would be audible.
    if (owner.modes.isAuditioning() || !auditionSelect.isSettled())
        return;
    for (Router* detectionSelect : {&sideChainModeSelect, &sideChainSelect, &filterSelect})
        detectionSelect->finishFade();
    for (SteepFilter* filter : {&lowPassFilter, &highPassFilter}) {
        filter->frequency.parameter().finishRamp();
        filter->mix.parameter().finishRamp();
    }
}

void NoctaProcessor::NoctaChannel::prepare() {
    // The limit depends on the sample rate, so it must be set again whenever that changes.
    dryDelay.setMaxDelay(computeMaxLatency(environment.sampleRate()));
}

float NoctaProcessor::NoctaChannel::getLatestGainDb() const {
    // Without a reading yet, a gain of 1 gives 0 dB, which means no reduction.
    return gainToDb(gainMeter.latestExtreme().value_or(1.0f));
}

float NoctaProcessor::NoctaChannel::level(int reading) {
    const float outputDb = outputMeter.level(reading);
    if (reading != fastPeak || playsSideChain)
        return outputDb;
    // The output meter falls at only 40 dB per second, so it lags behind a closing gate. If it
    // still shows -10 dB while the input is at -12 dB, the gain at -60 dB and the output level at
    // 0 dB, the result is -72 dB.
    return std::min(outputDb, inputMeter.level(reading) + gainMeter.level(reading) + owner.outputLevel.getPlainValue());
}

void NoctaProcessor::NoctaChannel::reset() {
    // These are the three meters that `level` draws on.
    for (LevelMeter* meter : {&inputMeter, &outputMeter, &gainMeter})
        meter->reset();
}
