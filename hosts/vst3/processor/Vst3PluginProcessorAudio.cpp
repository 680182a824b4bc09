// What the component does on the audio thread.

#include "hosts/vst3/processor/Vst3PluginProcessor.h"

#include "core/math/Rounding.h"
#include "hosts/HostParameterMap.h"
#include "hosts/vst3/processor/HostBuffers.h"

#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

using namespace Steinberg;

namespace {

// Stands in when the host gives no context, does not flag its tempo as valid, or passes one that
// is not finite.
constexpr float defaultTempoBpm = 120.0f;
constexpr float bypassThreshold = 0.5f;
constexpr int midiChannelMask = 0x0F;
constexpr int largestDataByte = 127;

struct Point {
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
};

/// One that cannot be read lies beyond every block.
Point pointAt(Vst::IParamValueQueue& queue, int32 index) {
    Point point;
    // The offset keeps an unreadable point out of the segments. A flush applies points whatever
    // their offset, so the value is NaN as well, which `applyParameter` drops.
    if (queue.getPoint(index, point.offset, point.value) != kResultOk)
        return {std::numeric_limits<int32>::max(), std::numeric_limits<Vst::ParamValue>::quiet_NaN()};
    // The search for a block's first points starts at offset 0 and would pass over a negative one.
    point.offset = std::max(point.offset, 0);
    return point;
}

/// By bisection, since dense automation has a point and a segment for every sample.
int32 findFirstPointFrom(Vst::IParamValueQueue& queue, int offset) {
    // Relies on the queue being sorted by offset. Among equal offsets it finds the first: with
    // points at 0, 10, 10 and 40, a search from 10 returns 1. Where no point is left it returns
    // the point count, so the caller's loop does not start.
    int32 low = 0;
    for (int32 high = queue.getPointCount(); low < high;) {
        const int32 middle = low + (high - low) / 2;
        if (pointAt(queue, middle).offset < offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Strength runs from 0 to 1 and is scaled to a data byte. Values outside are limited, so 1.5 gives
// 127 and a pitch of -1 gives 0. The channel wraps at 16 instead, so channel 17 becomes 1 and
// cannot spill into the bits that hold the kind.
MidiEvent makeNoteEvent(MidiKind kind, int channel, int pitch, float strength) {
    const auto dataByte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, largestDataByte)); };
    std::uint8_t value = dataByte(truncateToInt(strength * largestDataByte));
    // In MIDI a note-on of velocity 0 is a note-off, which a VST 3 note-on never is.
    if (kind == MidiKind::noteOn)
        value = std::max<std::uint8_t>(value, 1);
    return {static_cast<std::uint8_t>(static_cast<int>(kind) | (channel & midiChannelMask)), dataByte(pitch), value};
}

std::optional<MidiEvent> toNoteEvent(const Vst::Event& event) {
    switch (event.type) {
    case Vst::Event::kNoteOnEvent:
        return makeNoteEvent(MidiKind::noteOn, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity);
    case Vst::Event::kNoteOffEvent:
        return makeNoteEvent(MidiKind::noteOff, event.noteOff.channel, event.noteOff.pitch, event.noteOff.velocity);
    case Vst::Event::kPolyPressureEvent:
        return makeNoteEvent(MidiKind::polyPressure, event.polyPressure.channel, event.polyPressure.pitch,
                             event.polyPressure.pressure);
    default:
        return std::nullopt;
    }
}

// Each field counts only if the host's state flags mark it as valid. The finite check comes after
// the narrowing to float, so it tests the very value that is handed on.
void updateTransport(GenericPluginProcessor& processor, const Vst::ProcessContext* context) {
    const auto valueIfValid = [&](uint32 flag, double Vst::ProcessContext::*field, float otherwise) {
        const float value = context && (context->state & flag) ? static_cast<float>(context->*field) : otherwise;
        return std::isfinite(value) ? value : otherwise;
    };
    using Context = Vst::ProcessContext;
    processor.updateTransport(valueIfValid(Context::kTempoValid, &Context::tempo, defaultTempoBpm),
                              valueIfValid(Context::kProjectTimeMusicValid, &Context::projectTimeMusic, 0.0f));
}

} // namespace

tresult Vst3PluginProcessor::process(Vst::ProcessData& data) {
    if (!processor)
        return kNotInitialized;
    // A block of no frames only flushes parameters, and its other fields mean nothing.
    const int numFrames = std::max(data.numSamples, 0);
    const bool hasAudio = numFrames > 0;
    if (hasAudio && data.symbolicSampleSize != Vst::kSample32)
        return kResultFalse;

    // Without audio the host's buffer fields must not be read, so an empty `ProcessData` takes
    // their place.
    HostBuffers buffers(hasAudio ? data : Vst::ProcessData(), audioInputs, audioOutputs, processor->getNumChannels());
    if (hasAudio) {
        processor->setSideChainConnected(buffers.hasSideChain());
        updateTransport(*processor, data.processContext);
    }

    // Set before the first changes are read, because a parameter the processor changes in response
    // is reported through this pointer. The list belongs to the host's call, so the pointer is
    // cleared before returning.
    outputChanges = data.outputParameterChanges;
    bool outputIsSilent = true;
    int nextEvent = 0;
    Segment segment;
    // With 512 frames and changes at 0, 100 and 300, the segments are 0 to 100, 100 to 300 and 300
    // to 512. The body runs at least once, so a flush still applies its changes, with a segment of
    // no frames.
    do {
        segment = {segment.end, readInputParameterChanges(data.inputParameterChanges, segment.end, numFrames)};
        readInputEvents(data.inputEvents, nextEvent, segment, numFrames);

        // Carries the inputs' silence in and the output's silence back, so it starts afresh for
        // each segment. One segment that sounds is enough to make the whole block count as not
        // silent.
        std::uint32_t status = buffers.inputsAreSilent() ? GenericPluginProcessor::inputsSilent : 0;
        processor->process(buffers.inputs(), buffers.outputs(), segment.end - segment.start, &status);
        outputIsSilent = outputIsSilent && (status & GenericPluginProcessor::outputsSilent) != 0;
        buffers.advance(segment.end - segment.start);
    } while (segment.end < numFrames);
    buffers.flagOutputSilence(outputIsSilent);

    // Once for the whole block, since the host hands on only the last point. A new latency goes first, since the host
    // must compensate it, and the editor learns of the block's MIDI from a later block. Without a list from the host,
    // both wait.
    // A point that the host's list cannot take is tried again in the next block.
    if (outputChanges) {
        // Cleared before the attempt and not after it, so that a latency change arriving meanwhile
        // leaves the flag set for the next block.
        const bool latency = latencyToReport.exchange(false);
        const std::optional<int> event = latency ? latencyChangedEvent : blockEvent;
        if (event) {
            std::atomic<float>& value = hiddenValue(HiddenParameter::processorEvent);
            // The encoding starts from the last value the host took. It is stored only after
            // success, so a retry starts from the same one.
            const float next = encodeProcessorEvent(value, *event);
            if (addOutputParameterChange(idOf(HiddenParameter::processorEvent), next)) {
                value = next;
                if (!latency)
                    blockEvent.reset();
            } else if (latency) {
                latencyToReport = true;
            }
        }
    }

    if (processor->getFeatures().gainReductionSource >= 0)
        addOutputParameterChange(idOf(HiddenParameter::gainReduction),
                                 std::clamp(processor->getGainReductionDb() / fullGainReductionDb, 0.0f, 1.0f));
    outputChanges = nullptr;
    return kResultOk;
}

// Nothing is remembered between calls: each queue is searched again from `start`. Points exactly
// at `start` are applied in order, so the last of them holds. The first later point in any queue
// limits the segment, and since it lies after `start`, the loop in `process` always moves on. A
// flush applies all points at once.
int Vst3PluginProcessor::readInputParameterChanges(Vst::IParameterChanges* changes, int start, int numFrames) {
    const bool isFlush = numFrames == 0;
    int end = numFrames;
    for (int32 index = 0, count = changes ? changes->getParameterCount() : 0; index < count; ++index) {
        Vst::IParamValueQueue* queue = changes->getParameterData(index);
        if (!queue)
            continue;
        for (int32 next = findFirstPointFrom(*queue, start); next < queue->getPointCount(); ++next) {
            const Point point = pointAt(*queue, next);
            if (point.offset > start && !isFlush) {
                end = std::min(end, point.offset);
                break;
            }
            applyParameter(queue->getParameterId(), point.value);
        }
    }
    return end;
}

// Relies on the list being sorted by offset: it stops at the first event of a later segment and
// leaves `next` there for the following call.
void Vst3PluginProcessor::readInputEvents(Vst::IEventList* events, int& next, Segment segment, int numFrames) {
    for (const int count = events ? events->getEventCount() : 0; next < count; ++next) {
        Vst::Event event{};
        if (events->getEvent(next, event) != kResultOk)
            continue;
        // The last segment also takes what lies beyond the block: a lost note-off would hold the gate open.
        if (event.sampleOffset >= segment.end && segment.end < numFrames)
            return;
        if (std::optional<MidiEvent> midi = toNoteEvent(event)) {
            // The processor counts from the start of the segment: in a segment from 100 to 300, an
            // event at 120 gets 20. One that lies before the segment gets 0, and one beyond the
            // last segment gets its length.
            midi->offset = std::clamp(event.sampleOffset, segment.start, segment.end) - segment.start;
            processor->queueMidiEvent(*midi);
        }
    }
}

void Vst3PluginProcessor::applyParameter(Vst::ParamID id, Vst::ParamValue value) {
    // Must come before the clamp, which would let NaN through.
    if (std::isnan(value))
        return;
    const auto clamped = static_cast<float>(std::clamp(value, 0.0, 1.0));
    if (const std::optional<HiddenParameter> hidden = findHiddenParameter(id))
        applyHiddenParameter(*hidden, clamped);
    else
        hostMap->setValue(static_cast<int>(id), clamped);
}

void Vst3PluginProcessor::applyHiddenParameter(HiddenParameter parameter, float value) {
    // These have no slot in `hiddenValues`, whose size is `pitchBend`, so they must leave before
    // it is indexed. They are also queued when the value repeats.
    if (parameter >= HiddenParameter::pitchBend) {
        processor->queueMidiEvent(toMidiEvent(parameter, value));
        return;
    }
    // Hosts may send the same value again, which must not mark another discontinuity.
    if (std::abs(value - hiddenValue(parameter)) <= FLT_EPSILON)
        return;

    // Stored first, since `applyHostBypass` reads the stored value.
    hiddenValue(parameter) = value;
    if (parameter == HiddenParameter::hostBypass)
        applyHostBypass(*processor);
    else if (parameter == HiddenParameter::stateMark)
        processor->markDiscontinuity();
}

void Vst3PluginProcessor::applyHostBypass(GenericPluginProcessor& target) {
    target.setBypass(hiddenValue(HiddenParameter::hostBypass) > bypassThreshold,
                     GenericPluginProcessor::BypassRequest::host);
}

// A parameter that already has a queue in this block's list gets its further points there, not a
// second queue. Points go to offset 0, whichever segment they come from.
bool Vst3PluginProcessor::addOutputParameterChange(Vst::ParamID id, float value) {
    if (!outputChanges)
        return false;

    int32 position = 0;
    Vst::IParamValueQueue* queue = nullptr;
    for (int32 index = 0; !queue && index < outputChanges->getParameterCount(); ++index) {
        if (auto* candidate = outputChanges->getParameterData(index); candidate && candidate->getParameterId() == id)
            queue = candidate;
    }
    if (!queue)
        queue = outputChanges->addParameterData(id, position);
    return queue && queue->addPoint(0, value, position) == kResultOk;
}

void Vst3PluginProcessor::processorEvent(int code) {
    // A controller number beyond MIDI's, from a malformed message, would read as another kind of event.
    if (code < GenericPluginProcessor::noController || code >= numMidiControllers)
        return;
    // A controller replaces what is there, while plain MIDI only fills an empty place. A note,
    // controller 7 and another note leave 7 to be reported.
    if (!blockEvent || code != GenericPluginProcessor::noController)
        blockEvent = code;
}

// One of the processor's parameters may stand behind several host values, and each is reported
// under its own index. Outside `process` there is no list, so only the map takes them.
void Vst3PluginProcessor::processorParameterChanged(int index) {
    hostMap->forEachHostValue(index, processor->getParameter(index).getValue(), [&](int hostIndex, float hostValue) {
        // This map takes exactly what the controller's will, so the two go on agreeing about a chain.
        hostMap->setValue(hostIndex, hostValue);
        addOutputParameterChange(static_cast<Vst::ParamID>(hostIndex), hostValue);
    });
}
