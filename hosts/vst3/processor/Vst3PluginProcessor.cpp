// The component's life, buses, state and messages. Its audio thread is in Vst3PluginProcessorAudio.cpp.

#include "hosts/vst3/processor/Vst3PluginProcessor.h"

#include "core/math/Rounding.h"
#include "hosts/HostParameterMap.h"
#include "hosts/SampleRates.h"
#include "hosts/vst3/ClassIds.h"
#include "hosts/vst3/exchange/Messages.h"
#include "product/NoctaProcessor.h"

#include <utility>

using namespace Steinberg;

namespace {

constexpr int mono = 1;
constexpr int stereo = 2;
constexpr int32 numMidiChannels = 1;

// Nothing for any layout but stereo, and mono where the product supports it.
std::optional<int> channelCountFor(Vst::SpeakerArrangement arrangement, const GenericPluginBase::Features& features) {
    if (arrangement == Vst::SpeakerArr::kStereo)
        return stereo;
    if (arrangement == Vst::SpeakerArr::kMono && features.monoSupported)
        return mono;
    return std::nullopt;
}

} // namespace

// A processor exists from here on, before `initialize`, and is missing only between `terminate`
// and the next `initialize`.
Vst3PluginProcessor::Vst3PluginProcessor() {
    setControllerClass(FUID::fromTUID(controllerClassId));
    createProcessor(stereo);
}

Vst3PluginProcessor::~Vst3PluginProcessor() = default;

FUnknown* Vst3PluginProcessor::createInstance() {
    // The class reaches `FUnknown` through both of its bases, so a direct conversion would be
    // ambiguous. The caller owns the first reference.
    return static_cast<IAudioProcessor*>(new Vst3PluginProcessor);
}

tresult Vst3PluginProcessor::initialize(FUnknown* context) {
    return guarded([&] {
        if (const tresult result = Vst3AudioEffect::initialize(context); result != kResultOk)
            return result;

        const ScopedLock hold(getLock());
        // Builds a new one only after `terminate` has dropped the last.
        if (!processor)
            createProcessor(stereo);
        // The event input is appended, so without this a second `initialize` would list it twice.
        removeAllBusses();
        setupBuses();
        addEventInput("Midi In", numMidiChannels);
        return toResult(true);
    });
}

// Refused while audio runs. Otherwise it drops the processor and the settings of the session, so
// that the instance can be initialized again.
tresult Vst3PluginProcessor::terminate() {
    if (processing)
        return kResultFalse;
    {
        const ScopedLock hold(getLock());
        // The map was built on the processor, so it goes first.
        hostMap.reset();
        processor.reset();

        presetName.clear();
        stateFlags = ProcessorState::monoKeepsSampleRate;
        stateSet = skipPresetName = false;
        processStateOwed = processing = false;
        // The processor's events count on, so that the controller, which lives on, never takes a new one for the last.
        for (std::atomic<float>& value : hiddenValues) {
            // The slot to keep is found by its address.
            if (&value != &hiddenValue(HiddenParameter::processorEvent))
                value = 0.0f;
        }
    }
    return Vst3AudioEffect::terminate();
}

// Buses and set-up

void Vst3PluginProcessor::createProcessor(int numChannels) {
    // Built aside, so that a failure leaves the present one in place.
    auto successor = std::make_unique<NoctaProcessor>(numChannels);
    // The map belongs to this one processor, so the two are always built and replaced as a pair.
    // Except in the constructor, the caller holds the lock.
    auto successorMap = std::make_unique<HostParameterMap>(*successor);
    successor->setProcessorAdapter(this);
    if (processor)
        takeOverSettings(*successor, *successorMap);

    // In this order the old map is destroyed while the processor that it was built on still
    // exists.
    hostMap = std::move(successorMap);
    processor = std::move(successor);
}

// Runs while the old processor and map are still the members, and copies from them to the
// successors. The reset comes last, when rate, values, mapping and bypass are all in place.
void Vst3PluginProcessor::takeOverSettings(GenericPluginProcessor& successor, HostParameterMap& successorMap) {
    successor.setSampleRate(processor->getEnvironment().sampleRate());

    // The map also remembers host values that a later entry of their chain overrides.
    for (int hostIndex = 0; hostIndex < hostMap->size(); ++hostIndex)
        successorMap.setValue(hostIndex, hostMap->getCachedValue(hostIndex));
    // Follows the map, so the parameters end up with the present values whatever the map's entries
    // did to them.
    successor.getParameters().setValues(processor->getParameters().getValues(), ChangeFlags::fromHost);

    // Copies the mapping by way of its message format, the same one in which the controller sends
    // it.
    readControllerMapping(writeControllerMapping(processor->getControllerMap()), successor.getControllerMap());
    applyHostBypass(successor);

    // The values take effect at once, with the latency that they bring; the one before may have been on its way to
    // it, in the middle of a fade. The host hears of it only if it is not what the one before played.
    const bool owed = latencyToReport;
    // The flag was saved before this and is set anew after it, so a change that the reset makes to
    // it does not count. With 64 frames before and after and nothing owed, the host hears nothing;
    // with 64 and then 128, it does.
    successor.reset();
    latencyToReport = owed || successor.getLatency() != processor->getLatency();
}

// Also used when the channel count changes. The buses are then replaced in place, and each stays
// as active as the host left it.
void Vst3PluginProcessor::setupBuses() {
    const bool isMono = processor->getNumChannels() == mono;
    const std::string name = isMono ? "Mono" : "Stereo";
    const Vst::SpeakerArrangement arrangement = isMono ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;

    std::size_t numInputs = 0;
    if (processor->getFeatures().hasAudioInput)
        setAudioBus(audioInputs, numInputs++, name + " In", Vst::kMain, arrangement);
    // Comes second after a main input, or first if the product has none.
    if (processor->isSideChainOn())
        setAudioBus(audioInputs, numInputs, name + " Side Chain", Vst::kAux, arrangement);
    setAudioBus(audioOutputs, 0, name + " Out", Vst::kMain, arrangement);
}

tresult Vst3PluginProcessor::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numInputs,
                                                Vst::SpeakerArrangement* outputs, int32 numOutputs) {
    // The first output is read below, so it must exist. The processor may not be swapped while
    // audio runs.
    if (!processor || processing || !outputs || numOutputs < 1)
        return kResultFalse;
    // The first output alone decides between mono and stereo, and the main input has to agree with
    // it.
    const std::optional<int> numChannels = channelCountFor(outputs[0], processor->getFeatures());
    const bool inputMatches = inputs && numInputs >= 1 && inputs[0] == outputs[0];
    if (!numChannels || (processor->getFeatures().hasAudioInput && !inputMatches))
        return kResultFalse;

    return guarded([&] {
        if (*numChannels != processor->getNumChannels())
            changeChannelCount(*numChannels);
        // The base compares all buses, after the change has been made. A request for stereo with a
        // mono side chain thus switches to stereo and is still refused, and the host can ask for
        // the arrangements that it got.
        return Vst3AudioEffect::setBusArrangements(inputs, numInputs, outputs, numOutputs);
    });
}

void Vst3PluginProcessor::changeChannelCount(int numChannels) {
    {
        const ScopedLock hold(getLock());
        createProcessor(numChannels);
        setupBuses();
    }
    // Sent after the lock is released: a peer that answers within the call comes back through
    // `notify`, which takes the lock itself. If building the processor throws, nothing is sent.
    sendIntMessage(*this, messageId::numChannels, numChannels);
}

tresult Vst3PluginProcessor::setupProcessing(Vst::ProcessSetup& setup) {
    // Only 32-bit audio at a usable rate is accepted, and only while audio is stopped.
    if (!processor || processing || !isUsableSampleRate(setup.sampleRate) ||
        canProcessSampleSize(setup.symbolicSampleSize) != kResultOk)
        return kResultFalse;

    // The announced block length does not matter: the processor takes any.
    return guarded([&] {
        const auto rate = static_cast<float>(setup.sampleRate);
        {
            const ScopedLock hold(getLock());
            processor->setSampleRate(rate);
        }
        // The controller gets whole hertz, while the processor keeps the rate as a float.
        sendIntMessage(*this, messageId::sampleRate, roundToInt(rate));
        return kResultOk;
    });
}

tresult Vst3PluginProcessor::setProcessing(TBool state) {
    if (!processor)
        return kNotInitialized;
    // The exchange yields the state before, so the reset happens only on the step from off to on.
    // A second call with true leaves the sound alone.
    if (!processing.exchange(state != 0) && state != 0)
        processor->reset();
    return kResultOk;
}

uint32 Vst3PluginProcessor::getLatencySamples() {
    // Without a processor, between `terminate` and `initialize`, the answer is 0.
    return processor ? static_cast<uint32>(processor->getLatency()) : 0;
}

uint32 Vst3PluginProcessor::getTailSamples() {
    // Proves at compile time that a plain cast turns the processor's endless tail into the SDK's
    // value, so no special case is needed.
    static_assert(static_cast<uint32>(GenericPluginProcessor::endlessTail) == Vst::kInfiniteTail);
    return processor ? static_cast<uint32>(processor->getTailSamples()) : Vst::kNoTail;
}

// State

tresult Vst3PluginProcessor::getState(IBStream* stream) {
    return guarded([&]() -> tresult {
        ProcessorState state;
        {
            const ScopedLock hold(getLock());
            if (!processor)
                return kNotInitialized;
            // The order is that of the fields in `ProcessorState`.
            state = {presetName, hiddenValue(HiddenParameter::hostBypass), processor->getParameters().getValues(),
                     stateFlags};
        }
        // Works on the copy, so the lock is not held while the host's stream is written.
        return writeWholeStream(writeProcessorState(state), stream);
    });
}

// The block is read and decoded before the lock is taken. One that cannot be decoded changes
// nothing and is reported as a failure.
tresult Vst3PluginProcessor::setState(IBStream* stream) {
    return guarded([&]() -> tresult {
        const std::optional<ProcessorState> state = readProcessorState(readWholeStream(stream));
        const ScopedLock hold(getLock());
        if (!processor)
            return kNotInitialized;
        if (state)
            applyState(*state);
        return toResult(state.has_value());
    });
}

// The caller holds the lock and has made sure that there is a processor.
void Vst3PluginProcessor::applyState(const ProcessorState& state) {
    presetName = state.presetName;
    stateFlags = state.flags;
    // From now on the controller's default values are declined, as they would overwrite what the
    // host has restored.
    stateSet = true;
    {
        const ParameterChangeBracket together(*processor);
        state.applyTo(processor->getParameters());
    }
    hostMap->collectChanges();
    // Stored before the next call, which is handed nothing but the processor.
    hiddenValue(HiddenParameter::hostBypass) = state.hostBypass;
    applyHostBypass(*processor);
}

// Messages

tresult Vst3PluginProcessor::connect(IConnectionPoint* peer) {
    return guarded([&] {
        // The base has to accept the peer first, since the answer below is sent to it. An answer
        // is owed if the controller asked before this side was connected.
        const tresult result = Vst3AudioEffect::connect(peer);
        if (result == kResultOk && processStateOwed)
            sendProcessState();
        return result;
    });
}

// Three requests have methods of their own, and all else is tried as a setting. What nobody takes,
// including a message that finds no processor, goes to the base.
tresult Vst3PluginProcessor::notify(Vst::IMessage* message) {
    if (!message)
        return kInvalidArgument;

    return guarded([&]() -> tresult {
        const std::string_view id = getMessageId(*message);
        bool handled = false;
        if (id == messageId::realTimeRequest)
            handled = sendRealTimeData(*message);
        else if (id == messageId::latencyChange)
            handled = takeLatency(*message);
        else if (id == messageId::processStateRequest)
            handled = sendProcessState();
        else
            handled = takeSetting(*message);
        return handled ? kResultOk : Vst3AudioEffect::notify(message);
    });
}

bool Vst3PluginProcessor::takeSetting(Vst::IMessage& message) {
    const std::string_view id = getMessageId(message);
    // MIDI comes as an integer and the other settings as bytes, so only one kind of payload is
    // looked up.
    const auto packedMidi = id == messageId::midiMessage ? getMessageInt(message) : std::nullopt;
    const auto bytes = packedMidi ? std::nullopt : getMessageBinary(message);

    const ScopedLock hold(getLock());
    if (!processor)
        return false;
    if (packedMidi) {
        processor->queueMidiEvent(unpackMidiMessage(*packedMidi));
        return true;
    }
    if (bytes && id == messageId::controllerMapping) {
        // The mapping follows the preset name in the controller's opening messages. A skip still
        // pending here found no name to drop, and must not hit a later one.
        skipPresetName = false;
        readControllerMapping(*bytes, processor->getControllerMap());
        return true;
    }
    if (bytes && id == messageId::presetName) {
        // Drops at most one name, the one that belongs to the declined defaults. The next is taken
        // again.
        if (!std::exchange(skipPresetName, false))
            presetName = *bytes;
        return true;
    }
    return bytes && id == messageId::defaultParameterState && takeDefaultParameterState(*bytes);
}

// Once the host has set a state, this declines the values, has the preset name that follows
// skipped as well, and returns false, which passes the message on to the base. The caller holds
// the lock.
bool Vst3PluginProcessor::takeDefaultParameterState(std::string_view bytes) {
    skipPresetName = stateSet;
    const ParameterChangeBracket together(*processor);
    if (stateSet || !readDefaultParameterState(bytes, processor->getParameters()))
        return false;
    hostMap->collectChanges();
    return true;
}

bool Vst3PluginProcessor::takeLatency(Vst::IMessage& message) {
    // The processor works out the latency of what it plays, and reaches the model's once the sound before has faded
    // out: then it has the host told, through its events. Only a change already made is confirmed here.
    const std::optional<std::int64_t> frames = getMessageInt(message);
    bool made = false;
    {
        const ScopedLock hold(getLock());
        if (!processor || !frames)
            return false;
        // Compares with what the processor plays now. If it plays another latency, the message
        // still counts as handled, but no confirmation goes out.
        made = processor->getLatency() == truncateToInt(static_cast<double>(*frames));
    }
    if (made)
        sendIntMessage(*this, messageId::latencyApplied, 0);
    return true;
}

bool Vst3PluginProcessor::sendRealTimeData(Vst::IMessage& request) {
    const std::optional<std::string_view> resetRequests = getMessageBinary(request);
    std::string answer;
    {
        const ScopedLock hold(getLock());
        if (!processor)
            return false;
        // Comes before the display data is written, so the processor has the requests by the time
        // it answers.
        if (resetRequests)
            readRealTimeRequest(*resetRequests, *processor);
        answer = writeRealTimeData(*processor);
    }
    // The answer is a copy, which lets it go out without the lock.
    sendBinaryMessage(*this, messageId::realTimeData, answer);
    return true;
}

bool Vst3PluginProcessor::sendProcessState() {
    float rate = 0.0f;
    int numChannels = 0;
    {
        const ScopedLock hold(getLock());
        if (!processor)
            return false;
        rate = processor->getEnvironment().sampleRate();
        numChannels = processor->getNumChannels();
        // The request for this closes the controller's opening messages, so a skip that is still
        // pending ends here.
        skipPresetName = false;
    }
    // Without a peer the answer remains owed, and `connect` calls this method again once there is
    // one.
    processStateOwed = !getPeer();
    sendIntMessage(*this, messageId::sampleRate, roundToInt(rate));
    sendIntMessage(*this, messageId::numChannels, numChannels);
    return true;
}
