#include "product/NoctaProcessor.h"

#include "core/text/NumberText.h"
#include "dsp/metering/RealTimeAudioBuffer.h"
#include "dsp/sr/ConverterStyle.h"
#include "dynamics/GateLayout.h"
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

void NoctaProcessor::sampleRateChanged() {
    hostSampleRate = getEnvironment().sampleRate();
    GenericPluginProcessor::sampleRateChanged();
    updateLatency();
    updateDelayLengths();
}

void NoctaProcessor::onParameterChanged(int index) {
    if (affectsLatency(index))
        updateLatency();
}

void NoctaProcessor::updateLatency() {
    publishLatency([this] { return hostSampleRate.load(); }, [this](int frames) { setLatency(frames); });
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

void NoctaProcessor::applyTimingChange() {
    subEnvironment.setFactor(getOversamplingFactor());
    playingLookahead = lookaheadEnabled.getRawValue();
    engine->parameterSets().numLookAheadStages.setValue(static_cast<float>(playingLookahead), ChangeFlags::none);
    engine->applyQueuedParameterChanges();
    // The new path fills unheard: its switches jump instead of fading from the path before.
    subEnvironment.markDiscontinuity();
    updateDelayLengths();
}

void NoctaProcessor::applyQueuedChanges() {
    GenericPluginProcessor::applyQueuedChanges();
    updateEngine();
    engine->updateSharedPath();
}

void NoctaProcessor::updateEngine() {
    if (!std::exchange(controlsChanged, false))
        return;

    const bool restart = std::exchange(styleChanged, false);
    if (restart) {
        playingStyle = style.getRawValue();
        engine->applyAlgorithm(static_cast<int>(playingStyle));
    }
    reapplyForwardParameters();
    engine->applyQueuedParameterChanges();
    if (restart)
        engine->restartModules();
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
