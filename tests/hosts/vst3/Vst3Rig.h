/*
 * Puts both halves of the plugin into one test process and stands between them and their host.
 * Each half is connected to a wire rather than to its peer: the wire logs the message, then hands
 * it to the other half. Edits by the controller end up as text in the handler's log. A test builds
 * the rig, calls start() or makes the single steps itself, processes blocks, and then takes the
 * logs, which empties them.
 */
#pragma once

// A host for the component and the controller, on the SDK's hosting classes, that writes down what it is told.

#include "hosts/vst3/controller/Vst3PluginController.h"
#include "hosts/vst3/processor/Vst3PluginProcessor.h"
#include "product/NoctaPlugin.h"
#include "tools/host/Vst3Lists.h"

#include <pluginterfaces/vst/ivstcontextmenu.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <algorithm>
#include <sstream>
#include <utility>

using namespace vst3Host;

namespace hostId {
// MIDI controller n has the id firstController + n, so that 0x40000085 is controller 127.
inline constexpr Vst::ParamID threshold = 0, ratio = 2, range = 4, style = 5, oversampling = 25, expertMode = 26,
                              outputLevel = 30, exStyle = 34, bypass = 0x40000000, processorEvent = 0x40000001,
                              stateMark = 0x40000002, gainReduction = 0x40000003, firstController = 0x40000006;
} // namespace hostId

using Log = std::vector<std::string>;

/// One stereo block with a constant main input and a side chain of zeros.
struct Block {
    // The bus buffers and the process data point into the block itself, so a copy would still
    // refer to the original's members.
    Block(int frames, float level, std::initializer_list<Changes::Point> points = {})
        : input(frames, level), sideChain(frames), left(frames), right(frames), changes(points) {
        inputs[0].numChannels = inputs[1].numChannels = output.numChannels = 2;
        inputs[0].channelBuffers32 = &channels[0];
        inputs[1].channelBuffers32 = &channels[2];
        output.channelBuffers32 = &channels[4];
        data.numSamples = frames;
        data.numInputs = 2;
        data.inputs = inputs;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &reported;
        data.inputEvents = &events;
    }

    std::vector<float> input, sideChain, left, right;
    // Declared after the four vectors because it takes their addresses, which also means that they
    // must not be resized later. Both main channels share one buffer, and so do both side chain
    // channels. The buses take two pointers each, in this order.
    float* channels[6] = {input.data(), input.data(), sideChain.data(), sideChain.data(), left.data(), right.data()};
    Vst::AudioBusBuffers inputs[2], output;
    Changes changes, reported;
    Events events;
    Vst::ProcessData data;
};

/// Like the SDK's connection proxy, it discards what is sent on another thread than its own.
struct Wire final : Borrowed<Vst::IConnectionPoint> {
    explicit Wire(Log& log) : log(log) {}
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultFalse; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultFalse; }
    tresult PLUGIN_API notify(Vst::IMessage* message) override {
        if (getCurrentThreadId() != thread)
            return kResultFalse;
        // The size of the literal counts its closing zero, so this drops seven characters: the six
        // of the prefix and the one after it. A shorter id would make substr throw.
        log.emplace_back(getMessageId(*message).substr(std::size("OV_Msg")));
        // The entry is logged before the message is passed on, so whatever the receiver sends in
        // reply appears after its cause.
        return target->notify(message);
    }

    Vst::IConnectionPoint* target = nullptr;
    Log& log;
    const ThreadId thread = getCurrentThreadId();
};

// One drag may read "begin 0", "0=0.5", "end 0". Ids are printed in decimal, which makes bypass
// 1073741824. Restart flags are kept apart and do not show up among the edits.
struct Handler final : Borrowed<Vst::IComponentHandler, Vst::IComponentHandler2> {
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return note("begin ", id); }
    tresult PLUGIN_API performEdit(Vst::ParamID id, double value) override { return note(id, "=", value); }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return note("end ", id); }
    tresult PLUGIN_API restartComponent(int32 flags) override {
        restarts.push_back(flags);
        return kResultOk;
    }
    tresult PLUGIN_API setDirty(TBool) override { return note("dirty"); }
    tresult PLUGIN_API requestOpenEditor(FIDString) override { return kNotImplemented; }
    tresult PLUGIN_API startGroupEdit() override { return kNotImplemented; }
    tresult PLUGIN_API finishGroupEdit() override { return kNotImplemented; }

    tresult note(auto... parts) {
        std::ostringstream line;
        (line << ... << parts);
        log.push_back(line.str());
        return kResultOk;
    }

    Log log;
    std::vector<int32> restarts;
};

template <typename Half>
std::string saveState(Half& half) {
    MemoryStream stream;
    half.getState(&stream);
    return {stream.getData(), static_cast<std::size_t>(stream.getSize())};
}

template <typename Half>
tresult loadState(Half& half, std::string bytes, tresult (Half::*load)(IBStream*) = &Half::setState) {
    // The stream works directly on the memory it is given, so `bytes` is a copy of the caller's
    // string that outlives the stream.
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return (half.*load)(&stream);
}

/// Both halves, initialised but not yet connected.
struct Vst3Rig {
    Vst3Rig() {
        component->initialize(&application);
        controller->initialize(&application);
        controller->setComponentHandler(&handler);
    }

    void connect() {
        // What the component sends goes through toController, whose target is the controller, and
        // the other way round.
        component->connect(&toController);
        controller->connect(&toComponent);
    }

    tresult setUp(double rate) {
        // 64 is the largest block announced to the component, so a Block may not have more frames
        // than that.
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 64, rate};
        return component->setupProcessing(setup);
    }

    /// With the values in place from the first sample on.
    void start(std::initializer_list<Changes::Point> values = {}) {
        connect();
        setUp(48000.0);
        // A block of no frames carries parameter changes without any sound, so the values arrive
        // before the component is activated. The messages caused by all this are dropped at the
        // end, but the handler's log is not.
        Block flush(0, 0.0f, values);
        process(flush);
        component->setActive(true);
        component->setProcessing(true);
        messages.clear();
    }

    tresult arrange(Vst::SpeakerArrangement in, Vst::SpeakerArrangement out) {
        Vst::SpeakerArrangement inputs[] = {in, in};
        return component->setBusArrangements(inputs, 2, &out, 1);
    }

    tresult process(Block& block) const { return component->process(block.data); }

    NoctaPlugin& model() const { return controller->getPlugin(); }
    const GenericPluginProcessor& processor() const { return *component->getProcessor(); }
    float processorValue(Vst::ParamID id) const { return processor().getParameter(static_cast<int>(id)).getValue(); }
    Log takeMessages() { return std::exchange(messages, {}); }
    Log takeEdits() { return std::exchange(handler.log, {}); }

    // The order of the members matters. The wires refer to `messages` and are themselves needed by
    // join(), and since destruction runs backwards, both halves are released while the
    // application, the handler and the wires still exist.
    Vst::HostApplication application;
    Handler handler;
    Log messages;
    Wire toComponent{messages};
    Wire toController{messages};
    IPtr<Vst3PluginProcessor> component = join(toComponent, new Vst3PluginProcessor);
    IPtr<Vst3PluginController> controller = join(toController, new Vst3PluginController);

private:
    template <typename Half>
    static IPtr<Half> join(Wire& wire, Half* half) {
        // The wire keeps a plain pointer and no reference. owned() takes over the one reference
        // that came with `new`, without adding another.
        wire.target = half;
        return owned(half);
    }
};
