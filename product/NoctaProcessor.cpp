#include "product/NoctaProcessor.h"

#include "core/text/NumberText.h"
#include "dsp/metering/RealTimeAudioBuffer.h"
#include "dsp/sr/ConverterStyle.h"
#include "dynamics/GateLayout.h"
#include "dynamics/modules/Capacitor.h"
#include "dynamics/parameters/Parameters.h"
#include "product/NoctaChannel.h"
#include "product/NoctaSteadyStateSource.h"
#include "product/StereoNodes.h"

#include <stdexcept>
#include <utility>

void NoctaProcessor::Modes::bindTo(NoctaParameters& parameters) {
    parameters.expertMode.bind(expertMode);
    parameters.auditionSideChain.bind(audition);
    parameters.channelMode.bind(channelMode);
    parameters.sideChainInputSignal.bind(sideChainInput);
}

NoctaProcessor::NoctaProcessor(int numChannels)
    : GenericPluginProcessor(numChannels), NoctaParameters(static_cast<GenericPluginBase&>(*this)) {
    GenericPluginProcessor::setUp();
    NoctaParameters::setUp();
    playingLookahead = lookaheadEnabled.getRawValue();
    buildEngine();
    buildChannels();
    modes.bindTo(*this);

    applyAllParameters();
    updateEngine();
    engine->resetParametersFromValues();
    updateLatency();
}

NoctaProcessor::~NoctaProcessor() {
    shutDown();
}

void NoctaProcessor::buildEngine() {
    converterStyle = std::make_unique<sr::ConverterStyle>(subEnvironment);

    DynamicsEngine::writeModulationLayout(gateLayout, getModulationLayout());
    modulationMatrix = std::make_unique<ModulationMatrix>(subEnvironment, getModulationLayout());
    setMatrix(modulationMatrix.get());

    engine = std::make_unique<DynamicsEngine>(gateLayout, static_cast<ModulationMatrixOwner&>(*this));
    engine->setUp(subEnvironment, *this);
    for (int number = 1; number <= numStyles; ++number) {
        const std::string resource = "algo" + formatInt(number) + ".expander";
        if (!engine->loadAlgorithm(resource))
            throw std::runtime_error("The style " + resource + " cannot be read");
    }
}

void NoctaProcessor::buildChannels() {
    if (getNumChannels() == maxChannels)
        stereo = std::make_unique<StereoNodes>(*this);

    displayBuffer = std::make_unique<RealTimeAudioBuffer>(getEnvironment(), getNumChannels());
    for (const AudioSourceId source : {AudioSourceId::input, AudioSourceId::output})
        addAudioSource(displayBuffer->measurement(static_cast<int>(source)));

    for (int channel = 0; channel < getNumChannels(); ++channel)
        noctaChannels.push_back(std::make_unique<NoctaChannel>(*this));

    for (const auto& channel : noctaChannels) {
        DynamicsEngine::Processor& modules = channel->getEngineProcessor();
        for (int index = 0; index < gateLayout.numModules[ModuleKind::capacitor]; ++index) {
            steadyStateSources.push_back(std::make_unique<NoctaSteadyStateSource>(index, playingStyle, modules));
            modules.capacitor(index).steadyStateSource = steadyStateSources.back().get();
        }
    }
}

/// The first detector hears the side chain as the user has mixed it; the others get the plain link.
std::unique_ptr<DynamicsEngine::AbstractStereoLinker> NoctaProcessor::createStereoLinker() {
    if (engineLinker)
        return std::make_unique<DefaultStereoLinker>(subEnvironment);
    auto linker = std::make_unique<NoctaStereoLinker>(subEnvironment, *this, NoctaStereoLinker::Use::detection);
    engineLinker = linker.get();
    return linker;
}

float NoctaProcessor::getGainReductionDb() const {
    if (isBypassRequested())
        return 0.0f;
    float reductionDb = 0.0f;
    for (const auto& channel : noctaChannels)
        reductionDb = std::max(reductionDb, -channel->getLatestGainDb());
    return reductionDb;
}

void NoctaProcessor::noteOn(int /*note*/, float /*velocity*/) {
    ++heldNotes;
    updateHeldNoteFlags();
}

void NoctaProcessor::noteOff(int /*note*/, float /*velocity*/) {
    heldNotes = std::max(heldNotes - 1, 0);
    updateHeldNoteFlags();
}

void NoctaProcessor::allNotesOff() {
    heldNotes = 0;
    updateHeldNoteFlags();
}

void NoctaProcessor::updateHeldNoteFlags() {
    for (const auto& channel : noctaChannels)
        channel->getEngineProcessor().detector(0).fullScaleInput = heldNotes > 0;
}

int NoctaProcessor::getMaxLatency() const {
    return computeMaxLatency(hostSampleRate);
}

int NoctaProcessor::getSettlingFrames() const {
    return static_cast<int>(settlingMs * 0.001f * hostSampleRate);
}

void NoctaProcessor::sampleRateChanged() {
    hostSampleRate = getEnvironment().sampleRate();
    GenericPluginProcessor::sampleRateChanged();
    updateLatency();
    updateDelayLengths();
}

void NoctaProcessor::updateLatency() {
    setLatency(graphLatency());
}

int NoctaProcessor::graphLatency() const {
    return gateLatency(hostSampleRate, subEnvironment.factor(), playingLookahead != 0);
}

void NoctaProcessor::updateDelayLengths() {
    for (const auto& channel : noctaChannels)
        channel->setDryDelay(graphLatency());
}

void NoctaProcessor::onParameterApplied(int index) {
    GenericPluginProcessor::onParameterApplied(index);

    if (index == oversampling.getIndex() || index == lookaheadEnabled.getIndex()) {
        if (getOversamplingFactor() != subEnvironment.factor() || lookaheadEnabled.getRawValue() != playingLookahead)
            requestTimingChange();
        else
            cancelTimingChange();
    }
    // Every value is applied again after the queue overflowed, and the style that plays goes on playing.
    styleChanged |= index == style.getIndex() && style.getRawValue() != playingStyle;
    controlsChanged |= drivesEngine(index);
}

void NoctaProcessor::applyTimingChange(bool inputPlays) {
    const int factor = getOversamplingFactor();
    const bool rerated = factor != subEnvironment.factor();
    subEnvironment.setFactor(factor);
    playingLookahead = lookaheadEnabled.getRawValue();
    engine->parameterSets().numLookAheadStages.setValue(static_cast<float>(playingLookahead), ChangeFlags::none);
    engine->applyQueuedParameterChanges();
    // The new path fills unheard: its switches jump instead of fading from the path before.
    subEnvironment.markDiscontinuity();
    updateDelayLengths();
    updateLatency();

    // The new rate starts the oversampled part from silence. A change that keeps the rate leaves an entry under way
    // as it is.
    if (rerated)
        detectionEntryEnd = 0;
    if (rerated && inputPlays)
        letDetectionEnterQuietly();
}

void NoctaProcessor::restartedWhileInputPlays() {
    letDetectionEnterQuietly();
}

void NoctaProcessor::letDetectionEnterQuietly() {
    // The input would enter the empty interpolators as a sound that strikes just then: a style that listens for
    // onsets would take it for one, and open slowly. Once the interpolators hold the input, the detection hears it
    // fade in instead, and the envelopes, which would travel from silence for as long as their attack, start where
    // the input has them once they have heard it whole.
    const int factor = subEnvironment.factor();
    const int silentFrames = gateLatency(hostSampleRate, factor, false);
    const auto fadeFrames = static_cast<int>(detectionEntryMs * 0.001f * hostSampleRate);
    // The envelopes hear it whole for as long as they listen after a change of style, so that one of its peaks has
    // passed since the fade.
    const auto listeningFrames = static_cast<int>(Capacitor::listeningSeconds * hostSampleRate);
    for (const auto& channel : noctaChannels)
        channel->letDetectionEnterQuietly(silentFrames * factor, fadeFrames * factor, listeningFrames * factor);
    detectionEntryStart = getEnvironment().position();
    detectionEntryEnd = detectionEntryStart + silentFrames + fadeFrames + listeningFrames;
}

int NoctaProcessor::getTimingWaitFrames() const {
    // The gain stage looks ahead by the look-ahead time, so the gains that the entry gives are heard only as far as
    // it lasts longer.
    const auto lookaheadFrames =
        playingLookahead != 0 ? static_cast<int>(lookahead.getPlainValue() * 0.001f * hostSampleRate) : 0;
    // A reset since the entry began has ended it.
    const std::int64_t entryEnd = detectionEntryStart >= getEnvironment().resetPosition() ? detectionEntryEnd : 0;
    const auto entryFrames = static_cast<int>(std::max<std::int64_t>(entryEnd - getEnvironment().position(), 0));
    return getLatency() + std::max(entryFrames - lookaheadFrames, 0);
}

void NoctaProcessor::applyQueuedChanges() {
    GenericPluginProcessor::applyQueuedChanges();
    // A style that restarts hears what the changes applied with it make of the side chain.
    if (styleChanged) {
        for (const auto& channel : noctaChannels)
            channel->settleDetection();
    }
    updateEngine();
    engine->updateSharedPath();
}

void NoctaProcessor::updateEngine() {
    if (!std::exchange(controlsChanged, false))
        return;

    const bool restart = std::exchange(styleChanged, false);
    const ExpanderStyle before = playingStyle;
    if (restart) {
        playingStyle = style.getRawValue();
        engine->applyAlgorithm(static_cast<int>(playingStyle));
    }
    reapplyForwardParameters();
    engine->applyQueuedParameterChanges();
    if (restart) {
        // Every style but Upward holds the peaks of the trigger's level; Upward holds those of its boost factor.
        const auto holdsTriggerLevel = [](ExpanderStyle held) { return held != ExpanderStyle::upward; };
        engine->restartModules(holdsTriggerLevel(before) == holdsTriggerLevel(playingStyle)
                                   ? DynamicsEngine::HeldPeaks::keep
                                   : DynamicsEngine::HeldPeaks::forget);
    }
}

/// The controls replace what the style's block says for these engine parameters. Those that have not moved are no
/// change to the engine.
void NoctaProcessor::reapplyForwardParameters() {
    DynamicsEngine::Parameters& inputs = engine->parameterSets();
    const auto& main = inputs.mainValues;

    if (playingStyle == ExpanderStyle::upward) {
        upwardThreshold.forwardTo(main[FixedTarget::mainThreshold]);
        upwardRatio.forwardTo(main[FixedTarget::mainRatio]);
    } else {
        threshold.forwardTo(main[FixedTarget::mainThreshold]);
        ratio.forwardTo(main[FixedTarget::mainRatio]);
    }
    range.forwardTo(inputs.detectors.getSet(0).limit);
    attack.forwardTo(main[FixedTarget::mainAttack]);
    release.forwardTo(main[FixedTarget::mainRelease]);
    hold.forwardTo(main[FixedTarget::custom1]);
    knee.forwardTo(main[FixedTarget::custom2]);
    lookahead.forwardTo(inputs.vcas.getSet(0).lookAhead);
    inputs.numLookAheadStages.setValue(static_cast<float>(playingLookahead), ChangeFlags::none);
}

void NoctaProcessor::propertyChanged(AbstractProperty& property) {
    if (&property == &modes.channelMode && stereo)
        updateSideChainNames();
    for (const auto& channel : noctaChannels)
        channel->updateRouting();
}

void NoctaProcessor::updateSideChainNames() {
    const std::pair<AbstractPluginParameter&, const char*> midSideNames[] = {{leftSideChainLevel, "Mid Level"},
                                                                             {leftSideChainMix, "Mid Mix"},
                                                                             {rightSideChainLevel, "Side level"},
                                                                             {rightSideChainMix, "Side Mix"}};
    for (const auto& [parameter, midSideName] : midSideNames) {
        if (modes.channelMode == ChannelMode::midSide)
            parameter.setName(midSideName);
        else
            parameter.restoreName();
    }
}
