/*
 * Runs a toy plug-in model and its processor from two or three threads at once and checks what
 * must hold while they overlap. Background work loops in threads made by keepDoing, which stop and
 * join when their variables go out of scope, so each test declares them after the objects they
 * touch. The main thread plays host and user interface: it attaches and detaches editors, edits
 * shared settings and dispatches events. Signal, or a count of finished passes, puts the threads
 * in the order a test needs.
 */
#include "framework/midi/ControllerMapping.h"
#include "framework/model/PresetInfo.h"
#include "framework/model/SharedSettings.h"
#include "framework/presets/PresetManager.h"
#include "framework/processor/ProcessorAdapter.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/// Repeats an action on a thread of its own: at least once, and until it is destroyed.
template <typename Action>
std::jthread keepDoing(Action action) {
    // The thread owns a copy of the action, and mutable lets that copy change its own state, such
    // as the sample buffer of the audio loop. Whatever the action captures by reference must
    // outlive the returned jthread.
    return std::jthread([action](const std::stop_token& stop) mutable {
        do {
            action();
            std::this_thread::yield();
        } while (!stop.stop_requested());
    });
}

/// One thread waits for another. A `std::latch` can miss its wake-up under MinGW.
class Signal {
public:
    // The flag is never lowered again, so a raise that comes before the wait is not lost.
    void raise() { raised = true; }

    void wait() const {
        while (!raised)
            sleepMs(1);
    }

private:
    std::atomic<bool> raised{false};
};

struct CountingEditor final : GenericPlugin::Listener {
    LockedObject* getInterfaceLock() override { return &interfaceLock; }
    // Events may be posted from the audio thread while the editor belongs to the main thread,
    // hence the atomic count.
    void postEvent(std::int32_t, std::int32_t) override { ++events; }

    LockedObject interfaceLock;
    std::atomic<int> events{0};
};

/// Joins model and processor directly, so that a mapped controller moves the model on the audio thread.
struct Instance final : GenericPlugin::Adapter, GenericPluginProcessor::ProcessorAdapter {
    Instance() {
        model.setAdapter(this);
        processor.setProcessorAdapter(this);
    }

    // Detaches the model before the members go, so that its shutdown no longer calls an adapter
    // that is half destroyed.
    ~Instance() { model.setAdapter(nullptr); }

    // The map crosses as bytes: the model's map is written to a string and the processor's map
    // reads it back, so a map that cannot be read back fails here.
    void controllerMapChanged() override {
        const std::string block = bytesOf([&](auto& writer) { model.getControllerMap().write(writer); });
        EXPECT_TRUE(readFrom(block, [&](auto& reader) { return processor.getControllerMap().read(reader); }));
    }

    // Copies all values and not just the one that changed, so neither the index nor the preset
    // flag is needed.
    void parameterChanged(int, bool) override {
        const ParameterChangeBracket bracket(processor);
        processor.getParameters().setValues(model.getParameters().getValues(), ChangeFlags::fromHost);
    }

    // Both sides derive from ToyParameters, so an index names the same parameter in each.
    void processorParameterChanged(int index) override {
        model.getParameter(index).setValue(processor.getParameter(index).getValue(), ChangeFlags::fromHost);
    }

    // Latency may be changed by a controller on the audio thread, but the report has to arrive on
    // the user interface thread.
    void latencyChanged() override { EXPECT_TRUE(model.isUserInterfaceThread()); }
    void sendMidiMessage(const MidiEvent& message) override { processor.queueMidiEvent(message); }
    void presetNameChanged() override {}
    void exchangeRealTimeData() override {}
    void programChange(int bank, int program) override { model.requestProgramChange(bank, program); }
    void processorEvent(int code) override { model.postToListener(GenericPlugin::ListenerEvent::midiReceived, code); }
    void processorLatencyChanged() override { model.processorLatencyChanged(); }

    ToyProcessor processor;
    ToyPlugin model;
};

TEST(Threads, AudioThreadMovesTheModelWithoutAllocatingWhileEditorsComeAndGo) {
    Instance instance;
    ToyPlugin& model = instance.model;
    // The preset sets gain to 0.5 and delay to 10, so each load competes with controller 7, which
    // moves the same delay from the audio thread.
    const PresetEntry preset(standIn::scratchFolder() + "Half.ovp");
    writeWholeFile(preset.getPath(), presetBytes({0.5f, 10}));
    model.getControllerMap().assign(7, model.delay.getIndex());

    std::atomic<long> audioAllocations{0};
    std::atomic<int> blocks{0};
    const auto audio = keepDoing([&, samples = std::vector<float>(300)]() mutable {
        // Counting starts before the events are queued, so queueing, mapping and processing all
        // fall under the check.
        const AllocationCounter allocations;
        // Controller 7 gets a new value in each block, running from 0 to 127 and round again, at
        // sample 17 of 300. The program change follows at sample 20.
        instance.processor.queueMidiEvent({0xB0, 7, static_cast<std::uint8_t>(blocks % 128), 17});
        instance.processor.queueMidiEvent({0xC0, 0, 0, 20});
        instance.processor.process(std::array{samples.data()}, std::array{samples.data()}, 300);
        audioAllocations += allocations.count();
        ++blocks;
    });
    const auto render = keepDoing([&] { static_cast<void>(model.getPresetInfo().get()); });

    for (int round = 0; round < 10; ++round) {
        // The editor lives for one round, so the listener has to be taken away before the round
        // ends.
        const auto editor = std::make_unique<CountingEditor>();
        model.setListener(editor.get());
        EXPECT_TRUE(model.loadPreset(preset));
        model.getControllerMap().assign(8 + round, model.gain.getIndex());
        model.getSharedSettings().enableMidiProgramChanges = round % 2 == 0;
        instance.processor.setBypass(round % 2 == 0, GenericPluginProcessor::BypassRequest::host);
        // Waits for 20 more finished blocks, so that audio really overlaps with this round's
        // editor, preset, mapping and bypass state.
        for (const int start = blocks; blocks < start + 20;)
            std::this_thread::yield();
        model.setListener(nullptr);
    }
    // Reports that the audio thread left for this thread are delivered now, with the audio still
    // running.
    standIn::dispatchEvents();
    EXPECT_EQ(audioAllocations, 0);
}

TEST(Threads, LeavingTheHostWaitsForAPostThatIsUnderWay) {
    ToyPlugin model;
    // The audio loop posts by requesting program changes, so they are enabled before it starts.
    model.getSharedSettings().enableMidiProgramChanges = true;
    CountingEditor editor;
    std::atomic<int> posts{0};
    const auto audio = keepDoing([&] {
        model.requestProgramChange(0, 0);
        ++posts;
    });
    for (int round = 0; round < 1000; ++round) {
        model.setListener(&editor); // a fresh queue, after the last round closed them
        model.setListener(nullptr);
        // The first pass counted may have begun before the count was read. With a count of 5,
        // waiting for 8 means that at least two requests began after the editor was detached.
        for (const int start = posts; posts < start + 3;)
            std::this_thread::yield();
        model.leaveHost();
        EXPECT_FALSE(model.hasEventQueue());
    }
}

TEST(Threads, DetachingWaitsForTheCallThatIsRunning) {
    struct SlowEditor final : GenericPlugin::Listener {
        LockedObject* getInterfaceLock() override { return nullptr; }
        void postEvent(std::int32_t, std::int32_t) override {
            entered.raise();
            // Keeps the call open for 20 ms. A detach that did not wait would return within that
            // time and find finished still false.
            sleepMs(20);
            finished = true;
        }

        Signal entered;
        // A plain bool will do, because the test reads it after the detach, which has to wait for
        // the call that writes it.
        bool finished = false;
    } editor;
    ToyPlugin model;
    model.setListener(&editor);
    const std::jthread audio([&] { set(model.gain, 0); });
    // Without this the detach could come before the call, and there would be nothing to wait for.
    editor.entered.wait();
    model.setListener(nullptr);
    EXPECT_TRUE(editor.finished);
}

TEST(Threads, ReportsFollowTheEditorToItsThread) {
    ToyPlugin model;
    Observer observer(model);
    // Joined at once, so the change is complete and its report is pending before the editor moves
    // to another thread.
    std::jthread([&] { set(model.gain, 0); }).join();

    Signal attached;
    Signal handedOn;
    std::jthread editorThread([&] {
        model.setListener(&observer);
        attached.raise();
        handedOn.wait();
        standIn::dispatchEvents();
    });
    attached.wait();
    // The listener now belongs to the other thread, so dispatching here must deliver neither the
    // pending gain report nor, below, the one for bypass.
    standIn::dispatchEvents();
    set(model.bypass, 1);
    EXPECT_EQ(observer.takeHost(), Observer::Calls{});
    handedOn.raise();
    // The observer keeps its calls in plain vectors, so the other thread has to end before they
    // are read.
    editorThread.join();
    EXPECT_EQ(observer.takeHost(), (Observer::Calls{"changed 0", "changed 3"}));
}

TEST(Threads, InstancesComeAndGoWhileAnotherEditsWhatTheyShare) {
    ToyPlugin model;
    writeWholeFile(model.makeDefaultPresetEntry().getPath(), presetBytes({0.5f}));
    // Both folders get a default preset with a gain of 0.5, so a new instance finds the same value
    // whichever folder is current.
    const std::string roots[] = {model.getPresetManager().getPath(), standIn::scratchFolder() + "Other\\"};
    writeWholeFile(roots[1] + "Default Setting.ovp", presetBytes({0.5f}));
    model.getPresetManager().rescan();
    std::atomic<int> made{0};
    const auto saver = keepDoing([&] { model.getPresetManager().rescan(); });
    const auto loader = keepDoing([&] {
        // The temporary loads the default preset in its constructor and shuts down at the end of
        // the statement, so each pass is a whole life of an instance.
        EXPECT_EQ(ToyPlugin().gain.getValue(), 0.5f);
        ++made;
    });
    for (int round = 0; made < 30; ++round) {
        model.getControllerMap().assign(round % 128, 0);
        model.getSharedSettings().graphicsAcceleration = round;
        model.getPresetManager().rescan(roots[round % 2]);
        model.writeProductSettings();
        // Instances made meanwhile must not put back older settings or another preset folder over
        // what this thread has just set.
        ASSERT_EQ(model.getSharedSettings().graphicsAcceleration, round);
        ASSERT_EQ(model.getPresetManager().getPath(), roots[round % 2]);
    }
}

} // namespace
