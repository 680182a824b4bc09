/*
 * Drives the plug-in through its VST3 interfaces as a host would, mainly the audio component: how
 * it is made, started and stopped, which bus layouts it takes, how its state travels and what its
 * blocks sound like. Most tests build a Vst3Rig, start it with some parameter changes, push a
 * Block through process and read the result from the processor, the model, the reported output
 * parameters or a saved state string. State strings double as a comparison of all saved settings
 * at once. Order matters throughout: a new arrangement, a new setup and terminate are refused
 * while processing runs, so tests call setProcessing(false) ahead of them.
 */
#include "tests/hosts/vst3/Vst3Rig.h"

#include "framework/midi/ControllerMapping.h"
#include "framework/model/PresetInfo.h"
#include "hosts/HostParameterMap.h"
#include "hosts/vst3/ClassIds.h"
#include "hosts/vst3/Vst3PluginFactory.h"
#include "hosts/vst3/exchange/Messages.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Vst::SpeakerArr::kMono;
using Vst::SpeakerArr::kStereo;

constexpr float vocal = 2.0f;
constexpr float ducking = 5.0f;

Vst::Event note(Vst::Event::EventTypes type, int32 offset) {
    Vst::Event event{};
    event.type = type;
    event.sampleOffset = offset;
    // The velocity sits in a union with the data of the other event types, so it is written for a
    // note-on alone. Channel, pitch and the rest stay zero from the initialisation above.
    if (type == Vst::Event::kNoteOnEvent)
        event.noteOn.velocity = 1.0f;
    return event;
}

/// Moves at most `piece` bytes in a call, as a stream over a file or a pipe may, and none at all with 0.
struct TricklingStream final : Borrowed<IBStream> {
    // The default of 5 bytes forces a caller to loop even for short fields. With 0 each transfer
    // reports success and a count of nothing.
    explicit TricklingStream(std::string bytes = {}, int32 piece = 5) : bytes(std::move(bytes)), piece(piece) {}

    tresult PLUGIN_API read(void* buffer, int32 size, int32* numRead) override {
        // The smallest of the request, the piece and what is left. With 12 bytes, position 10 and
        // a request of 8, that is min(8, 5, 2) = 2. A negative size is raised to 0 before the
        // cast, which would otherwise turn it into a huge count.
        const auto count = std::min<std::size_t>(
            {static_cast<std::size_t>(std::max(size, 0)), static_cast<std::size_t>(piece), bytes.size() - position});
        bytes.copy(static_cast<char*>(buffer), count, position);
        return moved(count, numRead);
    }
    tresult PLUGIN_API write(void* buffer, int32 size, int32* numWritten) override {
        const auto count = static_cast<std::size_t>(std::clamp(size, 0, piece));
        // Grows the string just when the write passes its end, and never shortens it: 10 bytes
        // with 5 written at position 8 become max(10, 13) = 13. The replacement then swaps equal
        // counts, so later bytes keep their place.
        bytes.resize(std::max(bytes.size(), position + count));
        bytes.replace(position, count, static_cast<const char*>(buffer), count);
        return moved(count, numWritten);
    }
    tresult PLUGIN_API seek(int64 offset, int32 mode, int64* result) override {
        // A mode that is neither set nor current counts from the end.
        const int64 origin = mode == kIBSeekSet   ? 0
                             : mode == kIBSeekCur ? static_cast<int64>(position)
                                                  : static_cast<int64>(bytes.size());
        // Keeps the position between 0 and the size, unlike a file that may be positioned past its
        // end. The subtraction in read depends on this, as it would wrap around for a position
        // beyond the last byte.
        position = static_cast<std::size_t>(std::clamp<int64>(origin + offset, 0, static_cast<int64>(bytes.size())));
        return tell(result);
    }
    // Takes a null result, because seek passes its own optional pointer straight on.
    tresult PLUGIN_API tell(int64* result) override {
        if (result)
            *result = static_cast<int64>(position);
        return kResultOk;
    }

    // Shared end of read and write. It returns kResultOk even for a count of 0, so a caller learns
    // of the end of the data, or of a stuck stream, from the count alone.
    tresult moved(std::size_t count, int32* numMoved) {
        position += count;
        if (numMoved)
            *numMoved = static_cast<int32>(count);
        return kResultOk;
    }

    std::string bytes;
    // Never greater than bytes.size(): read stops at the end, write grows the string first, and
    // seek clamps.
    std::size_t position = 0;
    int32 piece;
};

TEST(Vst3Factory, DescribesAndMakesBothHalves) {
    const auto factory = owned(createPluginFactory());
    const FUnknownPtr<IPluginFactory3> factory3(factory);
    PClassInfo2 info;
    PClassInfoW wide;
    ASSERT_EQ(factory3->countClasses(), 2);
    ASSERT_EQ(factory3->getClassInfo2(0, &info), kResultOk);
    EXPECT_STREQ(info.name, "Orvendale Nocta");
    EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
    EXPECT_STREQ(info.version, "1.0.0.0");
    ASSERT_EQ(factory3->getClassInfoUnicode(1, &wide), kResultOk);
    EXPECT_EQ(fromHostText(wide.name), "Orvendale Nocta");
    EXPECT_STREQ(wide.category, "Component Controller Class");
    // Index 2 is the first one past the two classes.
    EXPECT_EQ(factory3->getClassInfo2(2, &info), kInvalidArgument);

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(processorClassId, Vst::IComponent_iid, &object), kResultOk);
    TUID controllerId;
    // The smart pointer takes over the reference that createInstance handed out and drops it at
    // the end of the statement. The id has been written to controllerId by then, so it outlives
    // the component.
    owned(static_cast<Vst::IComponent*>(object))->getControllerClassId(controllerId);
    // The class exists but is the controller, so asking it for the component's interface must fail
    // with kNoInterface, not with an object of the wrong kind.
    EXPECT_EQ(factory->createInstance(controllerId, Vst::IComponent_iid, &object), kNoInterface);
    ASSERT_EQ(factory->createInstance(controllerId, Vst::IEditController_iid, &object), kResultOk);
    EXPECT_EQ(owned(static_cast<Vst::IEditController*>(object))->getParameterCount(), 169);
}

// Walks one rig through start, stop, terminate and a second start. In between, each entry point
// has to return an error rather than reach for a processor or a model that is gone.
TEST(Vst3Life, BothHalvesRefuseCallsWhileTerminatedAndStartAgain) {
    Vst3Rig rig;
    rig.start();
    const std::string state = saveState(*rig.component);
    // Allocated while the component is still initialised, for use after it has been terminated.
    const auto message = owned(rig.component->allocateMessage());
    rig.component->setProcessing(false);
    rig.component->setActive(false);
    // The second round shows that terminating a half twice is accepted and still returns
    // kResultOk.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(rig.component->terminate(), kResultOk);
        EXPECT_EQ(rig.controller->terminate(), kResultOk);
    }

    Block block(16, 0.5f);
    EXPECT_NE(rig.process(block), kResultOk);
    EXPECT_NE(rig.setUp(48000.0), kResultOk);
    EXPECT_NE(loadState(*rig.component, state), kResultOk);
    EXPECT_NE(loadState(*rig.controller, state, &Vst3PluginController::setComponentState), kResultOk);
    EXPECT_NE(rig.controller->setParamNormalized(hostId::ratio, 0.5), kResultOk);
    message->getAttributes()->setInt("OV_Attr_Data", 1);
    // One message object is renamed for each of the five ids and sent to both halves, which makes
    // ten calls that must be refused.
    for (const char* id : {messageId::realTimeRequest, messageId::latencyChange, messageId::midiMessage,
                           messageId::processStateRequest, messageId::numChannels}) {
        message->setMessageID(id);
        EXPECT_NE(rig.component->notify(message), kResultOk);
        EXPECT_NE(rig.controller->notify(message), kResultOk);
    }

    ASSERT_EQ(rig.component->initialize(&rig.application), kResultOk);
    ASSERT_EQ(rig.controller->initialize(&rig.application), kResultOk);
    rig.controller->setComponentHandler(&rig.handler);
    rig.start();
    EXPECT_EQ(rig.component->getBusCount(Vst::kAudio, Vst::kInput), 2);
    EXPECT_EQ(rig.controller->getParameterCount(), 169);
    // The first state was saved right after a start without changes, so equality means that the
    // second life begins with the same settings and keeps nothing of the first.
    EXPECT_EQ(saveState(*rig.component), state);
    EXPECT_EQ(rig.process(block), kResultOk);

    // Dropping the last reference has to release the handler and the connection as terminate
    // would. The counts are added, and the sum is zero once both have been given back.
    rig.controller = nullptr; // without `terminate`
    EXPECT_EQ(rig.handler.references + rig.toComponent.references, 0u);
}

TEST(Vst3Life, WhatTheAudioThreadReadsStaysUntilProcessingStops) {
    Vst3Rig rig;
    rig.start();
    // Kept for its address. If a refused call below had built a new processor, the pointer would
    // differ, and an audio thread still inside the old one would read freed memory.
    const GenericPluginProcessor* running = rig.component->getProcessor();
    EXPECT_EQ(rig.arrange(kMono, kMono), kResultFalse);
    EXPECT_EQ(rig.setUp(96000.0), kResultFalse);
    EXPECT_EQ(rig.component->terminate(), kResultFalse);
    ASSERT_EQ(rig.component->getProcessor(), running);
    EXPECT_EQ(running->getNumChannels(), 2);
    EXPECT_EQ(running->getEnvironment().sampleRate(), 48000.0f);
    Block block(16, 0.5f);
    EXPECT_EQ(rig.process(block), kResultOk);
    // The refused calls must not have told the other half about a layout or a rate that never took
    // effect.
    EXPECT_EQ(rig.takeMessages(), Log{});

    // Ending the processing is enough for the three calls that failed above; the component is not
    // deactivated first.
    rig.component->setProcessing(false);
    EXPECT_EQ(rig.arrange(kMono, kMono), kResultOk);
    EXPECT_EQ(rig.setUp(96000.0), kResultOk);
    EXPECT_EQ(rig.processor().getEnvironment().sampleRate(), 96000.0f);
    EXPECT_EQ(rig.component->terminate(), kResultOk);
}

// A change to mono builds the processor anew, so whatever the old one held has to be carried over:
// parameters, bypass, sample rate, latency, the controller map and the switched-off side chain.
TEST(Vst3Buses, MonoKeepsSettingsAndWhichBusesAreActive) {
    Vst3Rig rig;
    rig.start({{hostId::ratio, 0, 0.123}, {hostId::oversampling, 0, 1.0}, {hostId::bypass, 0, 1.0}});
    rig.component->setProcessing(false);
    rig.component->activateBus(Vst::kAudio, Vst::kInput, 1, false);
    rig.model().getControllerMap().assign(7, hostId::style);
    const std::string state = saveState(*rig.component);
    const uint32 latency = rig.component->getLatencySamples();

    // Input and output must match and be mono or stereo. The channel count checked afterwards
    // shows that a refused layout leaves the current one in place.
    EXPECT_EQ(rig.arrange(kStereo, kMono), kResultFalse);
    EXPECT_EQ(rig.arrange(Vst::SpeakerArr::k51, Vst::SpeakerArr::k51), kResultFalse);
    EXPECT_EQ(rig.model().getNumChannels(), 2);
    ASSERT_EQ(rig.arrange(kMono, kMono), kResultOk);

    Vst::BusInfo bus{};
    rig.component->getBusInfo(Vst::kAudio, Vst::kInput, 1, bus);
    EXPECT_EQ(fromHostText(bus.name), "Mono Side Chain");
    EXPECT_EQ(bus.channelCount, 1);
    EXPECT_EQ(rig.model().getNumChannels(), 1);
    // Identical bytes for stereo and mono: the saved state holds the settings but not the channel
    // count.
    EXPECT_EQ(saveState(*rig.component), state);
    EXPECT_EQ(rig.component->getLatencySamples(), latency);
    EXPECT_EQ(rig.processor().getEnvironment().sampleRate(), 48000.0f);
    EXPECT_TRUE(rig.processor().isBypassRequested());

    // Controller 7 was mapped before the change to mono. At full value it drives style to its top,
    // 5, which proves that the new processor received the map.
    Block block(16, 0.5f, {{hostId::firstController + 7, 0, 1.0}});
    rig.process(block);
    EXPECT_FALSE(rig.processor().isSideChainConnected());
    EXPECT_EQ(rig.processorValue(hostId::style), ducking);
}

TEST(Vst3Buses, AProcessorRebuiltDuringAFadePlaysTheLatencyOfItsSettings) {
    // Stopped while the sound fades out for a new oversampling, the processor still plays the old latency.
    Vst3Rig fresh;
    fresh.start();
    Vst3Rig rig;
    rig.start({{hostId::oversampling, 0, 1.0}});
    // Four blocks of 64 give 256 samples of sound. Without them the processor would have nothing
    // to fade out and would take the new oversampling at once.
    for (int count = 0; count < 4; ++count) {
        Block block(64, 0.5f);
        rig.process(block);
    }
    Block change(64, 0.5f, {{hostId::oversampling, 0, 0.0}});
    rig.process(change);
    const uint32 playing = rig.component->getLatencySamples();
    // Precondition of the test: the old latency must still be playing, or the comparison after the
    // rebuild would prove nothing.
    ASSERT_NE(playing, fresh.component->getLatencySamples());

    rig.component->setProcessing(false);
    rig.component->setActive(false);
    ASSERT_EQ(rig.arrange(kMono, kMono), kResultOk);
    EXPECT_EQ(rig.component->getLatencySamples(), fresh.component->getLatencySamples());

    rig.component->setActive(true);
    rig.component->setProcessing(true);
    // Forgets the restarts asked for so far, so that the comparison at the end sees those caused
    // by the next report alone.
    rig.handler.restarts.clear();
    Block block(64, 0.5f);
    rig.process(block);
    // Does the host's part: a value that the processor reports as an output parameter reaches the
    // controller through setParamNormalized, and that call leads to the restart request.
    rig.controller->setParamNormalized(hostId::processorEvent, block.reported.last(hostId::processorEvent));
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});
}

TEST(Vst3State, RestoresBothHalvesAndOutlastsTheConnection) {
    Vst3Rig source;
    source.start({{hostId::ratio, 0, 0.123}, {hostId::exStyle, 0, 1.0}, {hostId::bypass, 0, 1.0}});
    // The name travels from controller to component as a message, which is how it gets into the
    // state saved on the next line.
    sendBinaryMessage(*source.controller, messageId::presetName, "Snare");
    const std::string state = saveState(*source.component);

    Vst3Rig rig;
    // Loaded before start connects the halves. Connecting sends the controller's own defaults and
    // preset name across, and neither may replace what was restored.
    ASSERT_EQ(loadState(*rig.component, state), kResultOk);
    rig.start();
    // A state cut off after 60 bytes is refused as a whole. The next check compares the full
    // state, so values read before the end was met must not have been applied.
    EXPECT_EQ(loadState(*rig.component, state.substr(0, 60)), kResultFalse);
    EXPECT_EQ(saveState(*rig.component), state);
    EXPECT_TRUE(rig.processor().isBypassRequested());

    ASSERT_EQ(loadState(*rig.controller, state, &Vst3PluginController::setComponentState), kResultOk);
    EXPECT_EQ(rig.model().getParameters().getValues(), source.processor().getParameters().getValues());
    EXPECT_EQ(rig.model().getPresetInfo().getName(), "Snare");
    EXPECT_NEAR(rig.controller->getParamNormalized(hostId::ratio), 0.123, 1e-6);
    EXPECT_EQ(rig.controller->getParamNormalized(hostId::bypass), 1.0);
    // Restoring must stay silent towards the host. An edit sent back from here would look like a
    // change made by the user.
    EXPECT_EQ(rig.takeEdits(), Log{});

    // "Ex Style" holds the restored style against "Style".
    Block block(16, 0.0f, {{hostId::style, 0, 0.5}});
    rig.process(block);
    EXPECT_EQ(rig.processorValue(hostId::style), ducking);

    sendBinaryMessage(*rig.controller, messageId::presetName, "Toms");
    EXPECT_EQ(readProcessorState(saveState(*rig.component))->presetName, "Toms");
}

TEST(Vst3State, AReopenedProjectShowsThePresetAsModifiedOnlyIfItWas) {
    // Hosts restore the controller's own state before or after the component's, or have none of ours to give.
    const auto reopen = [](const std::string& component, const std::string& controller, bool controllerFirst) {
        // A new rig for each reopening, and the halves stay unconnected, so the flag can come from
        // the two loaded states alone.
        Vst3Rig rig;
        EXPECT_EQ(loadState(*rig.component, component), kResultOk);
        if (controllerFirst) {
            EXPECT_EQ(loadState(*rig.controller, controller), kResultOk);
        }
        EXPECT_EQ(loadState(*rig.controller, component, &Vst3PluginController::setComponentState), kResultOk);
        if (!controllerFirst) {
            EXPECT_EQ(loadState(*rig.controller, controller), kResultOk);
        }
        EXPECT_NEAR(rig.controller->getParamNormalized(hostId::ratio), 0.123, 1e-6);
        return rig.model().getPresetInfo().isModified();
    };
    for (const bool modified : {false, true}) {
        Vst3Rig source;
        source.start({{hostId::ratio, 0, 0.123}});
        source.model().getPresetInfo().setModified(modified);
        const std::string component = saveState(*source.component);
        const std::string controller = saveState(*source.controller);

        for (const bool controllerFirst : {false, true}) {
            EXPECT_EQ(reopen(component, controller, controllerFirst), modified) << modified << controllerFirst;
        }
        // The length is given because the text holds zeros: 4 letters and 8 zeros are 12 bytes,
        // while a plain literal would end after the fourth. Such a state is accepted and counts as
        // unmodified, even next to a component saved from a modified preset.
        const std::string withoutTheFlag("OVed\0\0\0\0\0\0\0\0", 12);
        EXPECT_FALSE(reopen(component, withoutTheFlag, false)) << modified;
    }
}

TEST(Vst3State, TravelsThroughStreamsThatMoveAFewBytesAtATime) {
    Vst3Rig rig;
    rig.start({{hostId::ratio, 0, 0.123}});
    const std::string state = saveState(*rig.component);

    TricklingStream saved;
    // With 5 bytes a call the writer has to go on until the whole state is out. The result must
    // equal the bytes saved through the ordinary stream.
    ASSERT_EQ(rig.component->getState(&saved), kResultOk);
    EXPECT_EQ(saved.bytes, state);
    TricklingStream restored(state);
    ASSERT_EQ(rig.controller->setComponentState(&restored), kResultOk);
    EXPECT_NEAR(rig.controller->getParamNormalized(hostId::ratio), 0.123, 1e-6);

    // This stream answers kResultOk but moves nothing. A loop that trusted the result alone would
    // never end, so a count of 0 has to be taken as failure.
    TricklingStream stuck(state, 0);
    EXPECT_EQ(rig.component->setState(&stuck), kResultFalse);
    EXPECT_EQ(rig.component->getState(&stuck), kResultFalse);
    EXPECT_EQ(stuck.bytes, state);
}

TEST(Vst3State, ARestoredNameStandsOnlyAgainstTheNameThatConnectingSends) {
    Vst3Rig rig;
    const auto savedName = [&] { return readProcessorState(saveState(*rig.component)).value().presetName; };
    ASSERT_EQ(loadState(*rig.component, writeProcessorState({"Snare", 0.0f, {}, 1})), kResultOk);
    rig.connect();
    EXPECT_EQ(savedName(), "Snare");

    // A connection whose name is lost on the way.
    const Vst3PluginController& controller = *rig.controller;
    // Repeats what connecting sends, in the same order but without PresetName. The name that
    // follows comes after the state request, so it is a real change and must replace the restored
    // one.
    sendBinaryMessage(controller, messageId::defaultParameterState,
                      writeDefaultParameterState(rig.model().getParameters()));
    sendBinaryMessage(controller, messageId::controllerMapping, writeControllerMapping(rig.model().getControllerMap()));
    sendIntMessage(controller, messageId::processStateRequest, 0);
    sendBinaryMessage(controller, messageId::presetName, "Toms");
    EXPECT_EQ(savedName(), "Toms");
}

TEST(Vst3State, MissingValuesTakeTheirDefaultsAndSurplusOnesAreSkipped) {
    Vst3Rig rig;
    rig.start({{hostId::style, 0, 0.5}});
    // One value is given, and style is at index 5, so it is missing. Since start had moved style
    // to vocal, a value left untouched would show up against the default.
    ASSERT_EQ(loadState(*rig.component, writeProcessorState({"", 0.0f, {0.25f}, 1})), kResultOk);
    EXPECT_EQ(rig.processorValue(hostId::style), rig.model().style.getDefault());

    ProcessorState longer{"", 0.0f, rig.model().getParameters().getValues(), 3};
    // The processor has 34 values, as host id 34, Ex Style, is a second handle on style and has
    // none of its own. Six more are appended here, and the state saved later must hold the first
    // 34 again.
    longer.values.resize(40);
    ASSERT_EQ(loadState(*rig.component, writeProcessorState(longer)), kResultOk);
    longer.values.resize(34);
    EXPECT_EQ(saveState(*rig.component), writeProcessorState(longer));
}

TEST(Vst3State, AMonoInstanceKeepsTheRateThatTheHostSetUp) {
    Vst3Rig rig;
    rig.arrange(kMono, kMono);
    const std::string withoutFlags = writeProcessorState({"", 0.0f, {}, 0});
    ASSERT_EQ(rig.setUp(96000.0), kResultOk);
    ASSERT_EQ(loadState(*rig.component, withoutFlags), kResultOk);
    EXPECT_EQ(rig.processor().getEnvironment().sampleRate(), 96000.0f);

    // Neither layout is a change of rate, yet each may bring a new processor, which has to start
    // at the 96000 Hz set up earlier and not at a default.
    for (const Vst::SpeakerArrangement arrangement : {kStereo, kMono}) {
        ASSERT_EQ(rig.arrange(arrangement, arrangement), kResultOk);
        EXPECT_EQ(rig.processor().getEnvironment().sampleRate(), 96000.0f);
    }
}

// Loads states and exchanges meter data on one thread while another processes. Nothing is asserted
// about the sound: the test passes if the loads succeed and neither thread crashes or hangs.
TEST(Vst3State, MayArriveWithMessagesWhileAudioRuns) {
    Vst3Rig rig;
    rig.arrange(kMono, kMono);
    rig.start();
    const std::string states[] = {writeProcessorState({"A", 1.0f, std::vector(34, 1.0f), 0}),
                                  saveState(*rig.component)};

    std::atomic<int> blocks{0};
    // Declared after the rig and the counter, so it is destroyed before them. Its destructor asks
    // for the stop and joins, which holds even when a failed assertion leaves the test early.
    std::jthread audio([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); ++blocks) {
            // The change at sample 30 cuts the block of 67 into segments of 30 and 37, so a state
            // can also arrive between two segments.
            Block block(67, 0.1f, {{hostId::threshold, 30, 0.5}});
            rig.process(block);
        }
    });
    // Runs for at least 40 rounds and until 40 blocks are done, so that a slow start of the audio
    // thread cannot let the loop finish without overlap.
    for (int round = 0; round < 40 || blocks < 40; ++round) {
        ASSERT_EQ(loadState(*rig.component, states[round % 2]), kResultOk);
        rig.model().getAdapter()->exchangeRealTimeData();
    }
}

TEST(Vst3Processing, ACutBlockSoundsLikeItsSegmentsInTurn) {
    Vst3Rig whole;
    Vst3Rig pieces;
    for (Vst3Rig* rig : {&whole, &pieces}) {
        rig->start({{hostId::threshold, 0, 1.0}});
        Block settle(4800, 0.01f);
        rig->process(settle);
    }

    // Long enough for the note to come through the latency.
    Block block(2000, 0.01f,
                {{hostId::outputLevel, 100, 0.3},
                 {hostId::outputLevel, 300, 0.6},
                 {hostId::outputLevel, 2000, 0.0},
                 {hostId::ratio, 100, NAN},
                 {12345, 100, 0.5}});
    // Sample 350 lies in the segment that begins at 300, so the cut version below has the note at
    // 350 - 300 = 50.
    block.events.list = {note(Vst::Event::kNoteOnEvent, 350)};
    // Both queues are touched before the counter starts, so an allocation made for them is not
    // charged to process.
    block.reported.queue(hostId::gainReduction);
    block.reported.queue(hostId::processorEvent);
    const AllocationCounter allocations;
    whole.process(block);
    EXPECT_EQ(allocations.count(), 0);

    // 100 + 200 + 1700 make up the 2000 samples, with the changes from 100 and 300 now at the
    // start of their pieces. The change at 2000, one past the last sample, the NAN ratio and the
    // unknown id 12345 are left out, because the whole block must ignore them.
    Block first(100, 0.01f);
    Block second(200, 0.01f, {{hostId::outputLevel, 0, 0.3}});
    Block third(1700, 0.01f, {{hostId::outputLevel, 0, 0.6}});
    third.events.list = {note(Vst::Event::kNoteOnEvent, 50)};
    std::vector<float> expected;
    for (Block* piece : {&first, &second, &third}) {
        pieces.process(*piece);
        expected.insert(expected.end(), piece->right.begin(), piece->right.end());
    }
    // Compared exactly, without a tolerance: cutting a block may not alter a single sample.
    EXPECT_EQ(block.right, expected);
    // Makes sure that the note opened the gate inside the block. Two outputs that stayed closed
    // would be equal as well.
    EXPECT_GT(block.right.back(), 10.0f * block.right.front());
    EXPECT_EQ(saveState(*whole.component), saveState(*pieces.component));
}

TEST(Vst3Processing, ANoteOnHoldsTheGateOpenHoweverSoftItIs) {
    // Full velocity, half of one MIDI step, and zero. In MIDI a note-on of velocity 0 means
    // note-off, but a VST3 note-on event of velocity 0 must still open the gate.
    for (const float velocity : {1.0f, 0.5f / 127, 0.0f}) {
        SCOPED_TRACE(velocity);
        Vst3Rig rig;
        rig.start();
        Block block(4800, 0.001f);
        block.events.list = {note(Vst::Event::kNoteOnEvent, 0)};
        block.events.list[0].noteOn.velocity = velocity;
        rig.process(block);
        EXPECT_NEAR(block.left.back(), 0.001f, 1e-6f);
    }
}

TEST(Vst3Processing, AMissingChannelIsSilenceInItsOwnPlace) {
    Vst3Rig rig;
    // Bypassed, the plug-in hands its input through, so the outputs can be compared with exact
    // values.
    rig.start({{hostId::bypass, 0, 1.0}});
    // The change at 500 splits the block. In the second segment the channel pointers move on by
    // 500 samples, and a missing channel must still be recognised as missing there.
    Block block(1000, 0.5f, {{hostId::ratio, 500, 0.5}});
    // The left channel goes missing while the right one stays. The right signal must not slide
    // into the left output.
    block.channels[0] = nullptr;
    block.inputs[1].channelBuffers32 = nullptr;
    rig.process(block);
    EXPECT_EQ(block.left.back(), 0.0f);
    EXPECT_EQ(block.right.back(), 0.5f);
    EXPECT_FALSE(rig.processor().isSideChainConnected());

    Block full(16, 0.5f);
    rig.process(full);
    EXPECT_TRUE(rig.processor().isSideChainConnected());

    // A host may call process without any audio buses, for instance to pass parameters alone, and
    // this must succeed.
    full.data.inputs = full.data.outputs = nullptr;
    EXPECT_EQ(rig.process(full), kResultOk);
}

TEST(Vst3Processing, ReportsSilenceOnlyOnceTheSoundHasLeft) {
    Vst3Rig rig;
    rig.start();
    Block loud(256, 0.5f);
    rig.process(loud);

    Block silent(2048, 0.0f, {{hostId::ratio, 1500, 0.5}});
    // One bit for each channel, so 3 marks left and right of both inputs as silent.
    silent.inputs[0].silenceFlags = silent.inputs[1].silenceFlags = 3;
    rig.process(silent);
    // The input is silent, but the delayed end of the loud block still leaves in the first
    // segment. The flags cover the whole block, so a quiet second segment may not set them.
    EXPECT_EQ(silent.output.silenceFlags, 0u);
    rig.process(silent);
    EXPECT_EQ(silent.output.silenceFlags, 0xFFFFFFFFu);
}

TEST(Vst3Processing, GainReductionReachesTheHostsMeter) {
    Vst3Rig rig;
    const double thirtyDb = rig.controller->getHostMap().parseText(hostId::range, "30").value();
    rig.start({{hostId::threshold, 0, 1.0}, {hostId::ratio, 0, 1.0}, {hostId::range, 0, thirtyDb}});
    Block block(96000, 0.0001f);
    rig.process(block);
    // The meter's range is 180 dB, so 30 dB of reduction is reported as 30 / 180, about 0.167.
    EXPECT_NEAR(block.reported.last(hostId::gainReduction), 30.0 / 180.0, 0.002);

    rig.controller->setParamNormalized(hostId::gainReduction, 0.25);
    const FUnknownPtr<Presonus::IGainReductionInfo> meter(rig.controller->unknownCast());
    // The same scale read backwards on the controller: 0.25 * 180 = 45, given as a negative gain.
    EXPECT_EQ(meter->getGainReductionValueInDb(), -45.0);
}

TEST(Vst3Processing, AMappedControllerMovesTheWholeChain) {
    Vst3Rig rig;
    rig.start({{hostId::style, 0, 0.5}});
    rig.model().getControllerMap().assign(7, hostId::style);
    Vst::ParamID id = 0;
    ASSERT_EQ(rig.controller->getMidiControllerAssignment(0, 0, 7, id), kResultOk);

    // The controller takes style to ducking at sample 10, which turns Ex Style on. The host's own
    // style change at sample 20 then has no effect, as Ex Style holds the value against it.
    Block block(64, 0.0f, {{id, 10, 1.0}, {hostId::style, 20, 0.5}});
    rig.process(block);
    EXPECT_EQ(rig.processorValue(hostId::style), ducking);
    EXPECT_EQ(block.reported.last(hostId::exStyle), 1.0);
    EXPECT_EQ(decodeProcessorEvent(static_cast<float>(block.reported.last(hostId::processorEvent))), 7);

    // A later segment that brings MIDI but no controller leaves the one that MIDI learn waits for.
    Block cut(64, 0.0f, {{id, 10, 0.5}, {hostId::ratio, 20, 0.5}});
    cut.events.list = {note(Vst::Event::kNoteOnEvent, 30)};
    rig.process(cut);
    // The block is cut into several segments but yields a single report, which still names
    // controller 7.
    ASSERT_EQ(cut.reported.queue(hostId::processorEvent).points.size(), 1u);
    EXPECT_EQ(decodeProcessorEvent(static_cast<float>(cut.reported.last(hostId::processorEvent))), 7);

    // With Ex Style off, style follows its own host parameter again, last sent as 0.5, which is
    // vocal.
    Block handBack(64, 0.0f, {{hostId::exStyle, 0, 0.0}});
    rig.process(handBack);
    EXPECT_EQ(rig.processorValue(hostId::style), vocal);
}

TEST(Vst3Processing, RunsAtAnyRateThatAValidatorTries) {
    Vst3Rig rig;
    rig.start();
    for (const double rate : {1234.5678, 1234567.8}) {
        // A new setup is refused while processing runs, so it is stopped for each rate and started
        // again.
        rig.component->setProcessing(false);
        ASSERT_EQ(rig.setUp(rate), kResultOk);
        rig.component->setProcessing(true);
        Block block(20011, 0.5f);
        rig.process(block);
        EXPECT_NEAR(block.left.back(), 0.5f, 0.05f) << rate;
    }
    for (const double rate : {0.0, -48000.0, double{NAN}, 1.0e12})
        EXPECT_EQ(rig.setUp(rate), kResultFalse) << rate;
}

} // namespace
