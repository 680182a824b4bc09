#include "framework/processor/GenericPluginProcessor.h"

#include "core/math/Rounding.h"
#include "core/streams/BinaryDataReader.h"
#include "dsp/metering/AudioSource.h"
#include "dsp/metering/LevelSource.h"
#include "dsp/metering/SpectrumSource.h"
#include "framework/midi/ControllerTarget.h"
#include "framework/midi/DefaultEventReceiver.h"
#include "framework/midi/MidiDecoder.h"
#include "framework/processor/BypassProcessor.h"
#include "framework/processor/Channel.h"
#include "framework/processor/EditorMidi.h"
#include "framework/processor/ProcessorAdapter.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include <xmmintrin.h>

namespace {

/// All exceptions masked, rounding to nearest, flush-to-zero and denormals-are-zero.
constexpr unsigned audioControlRegister = 0x9FC0;

constexpr std::uint32_t editorMidiQueueNodes = 32;
constexpr double transportCycleBeats = 256.0;
constexpr double secondsPerMinute = 60.0;

struct QueuedChange {
    static constexpr int discontinuity = -1; ///< In place of an index.
    static constexpr int burstBegins = -2;   ///< What follows belongs to one change bracket.

    int index;
    float value;
};

/// How many processors the module has.
struct Census : LockedObject {
    int count = 0;
};

Census& census() {
    static Census instance;
    return instance;
}

} // namespace

GenericPluginProcessor::GenericPluginProcessor(int numChannels) : GenericPluginBase(numChannels) {}

GenericPluginProcessor::~GenericPluginProcessor() {
    shutDown(); // for a product whose constructor threw
}

void GenericPluginProcessor::setUp() {
    const ScopedLock hold(census().getLock());
    isCounted = true;
    if (++census().count == 1)
        firstInstanceCreated();

    eventReceiver = createEventReceiver();
    midiDecoder = std::make_unique<MidiDecoder>(eventReceiver.get());
    bypassProcessor = std::make_unique<BypassProcessor>(*this);
    bypassProcessor->reserve(getMaxLatency());
    environment.sampleRateChanged.setPrimaryHandler(this, &GenericPluginProcessor::handleSampleRateChange);

    const DisplaySourceCounts& counts = getFeatures().displaySourceCounts;
    audioSources.reserve(counts.audio);
    levelSources.reserve(counts.numLevels(getNumChannels()));
    spectrumSources.reserve(counts.spectrum);
    if (getFeatures().editorMidiEnabled)
        editorMidiQueue = std::make_unique<LockFreeQueue>(editorMidiQueueNodes, editorMidiQueueNodes);
}

void GenericPluginProcessor::shutDown() {
    const ScopedLock hold(census().getLock());
    if (std::exchange(isCounted, false) && --census().count == 0)
        lastInstanceDestroyed();
}

std::unique_ptr<AbstractMusicEventReceiver> GenericPluginProcessor::createEventReceiver() {
    return std::make_unique<DefaultEventReceiver>(*this);
}

void GenericPluginProcessor::handleSampleRateChange() {
    sampleRateChanged();
    bypassProcessor->reserve(getMaxLatency());
}

void GenericPluginProcessor::sampleRateChanged() {
    for (Channel* channel : channels)
        channel->prepare();
}

void GenericPluginProcessor::reset() {
    allNotesOff();
    environment.reset();
    bypassProcessor->requestReset();
    transportPositionBeats = 0.0;
    blockLength = 0;
    applyChangesUnlessBracketed();
}

void GenericPluginProcessor::process(Inputs inputs, Outputs outputs, int frames, std::uint32_t* status) {
    run(inputs, outputs, frames, status, true);
}

void GenericPluginProcessor::processPiece(Inputs inputs, Outputs outputs, int frames, bool isLastPiece) {
    run(inputs, outputs, frames, nullptr, isLastPiece);
}

void GenericPluginProcessor::run(Inputs inputs, Outputs outputs, int frames, std::uint32_t* status, bool isLastPiece) {
    _mm_setcsr(audioControlRegister);
    pendingEvent = noController;
    blockLength = std::max(frames, 0);
    applyChangesUnlessBracketed();

    outputs = outputs.first(std::min<std::size_t>(outputs.size(), maxChannels));
    std::uint32_t statusOut = status && (*status & inputsSilent) ? inputsSilent | outputsSilent : 0;
    const int maxFrames = std::clamp(getMaxBlockSize(), 1, environment.maxBlockSize());
    int position = 0;
    const auto renderUpTo = [&](int end) {
        while (position < end) {
            const int length = std::min(end - position, maxFrames);
            connectInputs(inputs, position, length);
            bypassProcessor->processBlock(inputs, outputs, position, length, statusOut);
            position += length;
        }
    };

    // As with parameters, events queued while this runs wait for the next block once a whole pool has been taken.
    std::uint32_t room = midiQueueNodes;
    bool sawMidi = false;
    MidiEvent event;
    for (; room > 0 && position < frames && takeMidiEvent(event); --room) {
        // The host counts offsets from the start of its whole block.
        const std::int64_t offset = std::int64_t{event.offset} - pieceStart;
        if (!isLastPiece && offset >= frames) {
            laterEvent = event;
            break;
        }
        renderUpTo(static_cast<int>(std::min<std::int64_t>(offset, frames)));
        decode(event);
        applyChangesUnlessBracketed();
        sawMidi = true;
    }
    renderUpTo(frames);
    pieceStart = isLastPiece ? 0 : pieceStart + frames;
    if (status)
        *status = statusOut;

    // What lies beyond the host's block, or came while it ran, follows its last frame.
    for (; isLastPiece && room > 0 && takeMidiEvent(event); --room) {
        decode(event);
        sawMidi = true;
    }
    if (ProcessorAdapter* adapter = processorAdapter; adapter && sawMidi)
        adapter->processorEvent(pendingEvent);
}

bool GenericPluginProcessor::takeMidiEvent(MidiEvent& event) {
    if (!laterEvent)
        return midiQueue.pop(event);
    event = *std::exchange(laterEvent, std::nullopt);
    return true;
}

void GenericPluginProcessor::connectInputs(Inputs inputs, int offset, int frames) {
    if (!getFeatures().hasAudioInput)
        return;

    const int firstSideChainInput = isSideChainOn() ? getNumChannels() : 0;
    for (Channel* channel : channels) {
        const float* sideChain = inputFrom(inputs, firstSideChainInput + channel->getIndex(), offset);
        channel->getMainInput().setSource(inputFrom(inputs, channel->getIndex(), offset), frames);
        channel->getSideChainSource().setSource(sideChain, frames);
        channel->getSideChainInput().setSource(sideChain, frames);
    }
}

void GenericPluginProcessor::getOutputPointers(std::span<const float*> outputs, int frames) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        wave::Producer* node = i < channels.size() ? channels[i]->getOutput() : nullptr;
        outputs[i] = wave::pullOrSilence(node, environment, frames).samples;
    }
}

void GenericPluginProcessor::updateTransport(float tempoBpm, float positionBeats) {
    if (std::abs(lastHostPositionBeats - positionBeats) <= FLT_EPSILON) {
        const double blockBeats = blockLength * double{tempoBpm} / secondsPerMinute / environment.sampleRate();
        transportPositionBeats += blockBeats;
        transportPositionBeats -= transportCycleBeats * std::floor(transportPositionBeats / transportCycleBeats);
    } else {
        transportPositionBeats = positionBeats;
    }
    lastHostPositionBeats = positionBeats;
    transportChanged(tempoBpm, static_cast<float>(transportPositionBeats));
}

void GenericPluginProcessor::setBypass(bool on, BypassRequest which) {
    (which == BypassRequest::host ? hostBypass : parameterBypass) = on;
}

void GenericPluginProcessor::requestTimingChange() {
    bypassProcessor->requestTimingChange();
}

void GenericPluginProcessor::makeTimingChange(bool inputPlays) {
    const int before = latency;
    applyTimingChange(inputPlays);
    if (ProcessorAdapter* adapter = processorAdapter; adapter && latency != before)
        adapter->processorLatencyChanged();
}

void GenericPluginProcessor::cancelTimingChange() {
    bypassProcessor->cancelTimingChange();
}

void GenericPluginProcessor::parameterChanged(int index, float value, ChangeFlags flags) {
    onParameterChanged(index);
    queueChange(index, value);
    if (ProcessorAdapter* adapter = processorAdapter; adapter && flags != ChangeFlags::fromHost)
        adapter->processorParameterChanged(index);
}

void GenericPluginProcessor::beginParameterChange() {
    if (changeBracket++ == 0)
        queueChange(QueuedChange::burstBegins, 0.0f);
}

void GenericPluginProcessor::markDiscontinuity() {
    queueChange(QueuedChange::discontinuity, 0.0f);
}

void GenericPluginProcessor::queueChange(int index, float value) {
    if (!parameterQueue.tryPush(QueuedChange{index, value}))
        parameterQueueOverflowed = true;
}

void GenericPluginProcessor::applyChangesUnlessBracketed() {
    if (changeBracket == 0)
        applyQueuedChanges();
}

void GenericPluginProcessor::applyQueuedChanges() {
    // Most blocks bring no change, and then holding the updates back would hold back nothing.
    if (parameterQueue.holdsNothing() && !parameterQueueOverflowed.load())
        return;

    const UpdatedObject::Lock hold(getUpdateList());
    // Other threads may go on setting while this drains. They only `tryPush`, so the queue never holds more than its
    // first pool, and this takes all that was queued when the drain began; the audio thread's work stays bounded.
    std::uint32_t room = LockFreeQueue::parameterQueueNodes;
    for (QueuedChange change{}; room > 0 && parameterQueue.pop(change); --room) {
        if (change.index == QueuedChange::burstBegins) {
            // Once the bracket has closed, the whole burst is in the queue; until then, it waits for the next drain.
            if (changeBracket != 0)
                break;
        } else if (change.index == QueuedChange::discontinuity) {
            markDiscontinuityUnlessHeard();
        } else {
            applyParameter(change.index, change.value);
        }
    }

    // The queue fills up while a host automates a plug-in that it does not run. The newest values were left out.
    if (parameterQueueOverflowed.load() && parameterQueueOverflowed.exchange(false)) {
        markDiscontinuityUnlessHeard();
        applyAllParameters();
    }
}

void GenericPluginProcessor::markDiscontinuityUnlessHeard() {
    // A preset or a restored state starts whole where nothing of the sound is heard yet. While it plays, its values
    // ramp as any change does, or every level in it would click.
    if (bypassProcessor->processedSoundIsUnheard())
        environment.markDiscontinuity();
}

void GenericPluginProcessor::applyAllParameters() {
    const UpdatedObject::Lock hold(getUpdateList());
    for (const AbstractPluginParameter* parameter : getParameters())
        applyParameter(parameter->getIndex(), parameter->getValue());
}

void GenericPluginProcessor::applyParameter(int index, float value) {
    AbstractPluginParameter& parameter = getParameter(index);
    parameter.applyValue(value);

    if (&parameter == getFeatures().bypassParameter)
        setBypass(value != 0.0f, BypassRequest::parameter);
    if (&parameter == getFeatures().midiStateParameter) {
        appliedMidiState = static_cast<MidiState>(roundToInt(value));
        if (appliedMidiState == MidiState::disabled)
            allNotesOff();
    }
    onParameterApplied(index);
}

void GenericPluginProcessor::onParameterApplied(int index) {
    for (Channel* channel : channels)
        channel->parameterApplied(index);
}

void GenericPluginProcessor::queueMidiEvent(const MidiEvent& event) {
    if (isMidiEnabled())
        midiQueue.tryPush(event);
    if (editorMidiQueue)
        editorMidiQueue->tryPush(event);
}

void GenericPluginProcessor::decode(const MidiEvent& event) {
    // A note that was queued just before MIDI was disabled would never see its note-off.
    if (appliedMidiState == MidiState::enabled)
        midiDecoder->receive(event);
}

void GenericPluginProcessor::controllerChanged(int controller, int /*rawValue*/, float value) {
    pendingEvent = controller;
    const int entry = controllerMap.getEntry(controller);
    if (isParameterIndex(entry)) {
        AbstractPluginParameter& parameter = getParameter(entry);
        parameter.setValue(parameter.denormalize(value), ChangeFlags::none);
    } else if (ControllerTarget* target = findControllerTarget(entry)) {
        target->setNormalizedValue(value);
    }
}

void GenericPluginProcessor::readLevelResetRequests(BinaryDataReader& reader) {
    for (LevelSource* source : levelSources) {
        if (reader.readByte() != 0)
            source->reset();
    }
}

void GenericPluginProcessor::writeDisplayData(BinaryDataWriter& writer) {
    // All at once, so that sources which share a buffer deliver the same stretch of time.
    std::ranges::for_each(audioSources, &LockedSource::lock);
    std::ranges::for_each(spectrumSources, &LockedSource::lock);
    for (const AudioSource* source : audioSources)
        source->writeBlocks(writer);
    for (LevelSource* source : levelSources)
        source->writeLevels(writer);
    for (const SpectrumSource* source : spectrumSources)
        source->writeFrame(writer);
    std::ranges::for_each(spectrumSources, &LockedSource::unlock);
    std::ranges::for_each(audioSources, &LockedSource::unlock);

    if (editorMidiQueue)
        writeEditorMidi(*editorMidiQueue, writer);
}
