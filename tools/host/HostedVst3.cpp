/*
 * Hosts a single VST 3 plug-in behind the HostedPlugin interface. The constructor builds the
 * component and the controller and joins them through two proxies, and the destructor parts them
 * again. Parameter values cross between threads in two maps under one mutex: run() empties
 * forProcessor into the next process call, and idle() empties forController into the controller.
 * Edits made in the plug-in's own editor come back through the handler methods at the bottom of
 * the class. start() has to precede process(), and someone has to keep calling idle() on the
 * user-interface thread, or the controller falls behind.
 */
#include "core/windows/WideText.h"
#include "hosts/vst3/exchange/HiddenParameters.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/Vst3Lists.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pslextensions/ipslviewscaling.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace {

using namespace vst3Host;

// `what` completes the sentence "the plug-in failed to ...", so callers pass a bare verb phrase
// such as "take its channels".
void require(bool succeeded, const char* what) {
    if (!succeeded)
        throw std::runtime_error(std::string("the plug-in failed to ") + what);
}

// The cast relies on wchar_t being 16 bits wide, as it is on Windows. The text must end in a zero.
std::string toUtf8(const Vst::TChar* text) {
    return utf16ToUtf8(reinterpret_cast<const wchar_t*>(text));
}

template <typename Interface>
IPtr<Interface> createInstance(IPluginFactory& factory, const TUID classId) {
    // The factory hands the object over with one reference already counted. owned() adopts that
    // reference without adding another, so the object is released when the last IPtr goes.
    void* object = nullptr;
    require(factory.createInstance(classId, Interface::iid, &object) == kResultOk, "make one of its classes");
    return owned(static_cast<Interface*>(object));
}

/// Like the SDK's connection proxy, it discards what is sent on any thread but the user interface's.
struct ConnectionProxy final : Borrowed<Vst::IConnectionPoint> {
    // The host does the connecting itself, on `target`, so a proxy refuses to be connected or
    // disconnected by a plug-in.
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultFalse; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultFalse; }
    tresult PLUGIN_API notify(Vst::IMessage* message) override {
        return GetCurrentThreadId() == thread ? target->notify(message) : kResultFalse;
    }

    FUnknownPtr<Vst::IConnectionPoint> target;
    // Set when the proxy is constructed, together with its HostedVst3. The thread that loads the
    // plug-in therefore counts as the user-interface thread from then on, and
    // isUserInterfaceThread() compares with the same value.
    const DWORD thread = GetCurrentThreadId();
};

class HostedVst3 final : public HostedPlugin, private Borrowed<Vst::IComponentHandler, IPlugFrame> {
public:
    // Each step needs the one before it: the factory names the class, the component names its
    // controller, and both must be initialized before they are connected. A failed require()
    // throws, and then no object exists.
    HostedVst3(const std::string& path, int channels) : HostedPlugin(path), numChannels(channels) {
        factory = owned(findExport<GetFactoryProc>("GetPluginFactory")());
        require(factory && factory->getClassInfo(0, &classInfo) == kResultOk, "list its classes");

        component = createInstance<Vst::IComponent>(*factory, classInfo.cid);
        // Assigning to an FUnknownPtr queries the object for that interface and leaves null if it
        // has none. The require() below tests this before it initializes the component.
        processor = component.get();
        TUID controllerId;
        require(processor && component->initialize(&application) == kResultOk &&
                    component->getControllerClassId(controllerId) == kResultOk,
                "start its component");
        controller = createInstance<Vst::IEditController>(*factory, controllerId);
        require(controller->initialize(&application) == kResultOk, "start its controller");
        controller->setComponentHandler(this);
        midiMapping = controller.get();

        toComponent.target = component.get();
        toController.target = controller.get();
        // Each side is given the proxy that leads to the other. What the component sends thus
        // arrives at toController.notify(), which passes it on to the controller if the thread is
        // right.
        toComponent.target->connect(&toController);
        toController.target->connect(&toComponent);

        Vst::SpeakerArrangement bus = numChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
        // Two input buses of the same width, the main one and the side chain, with one output bus.
        // This is why numInputs() is twice numChannels.
        Vst::SpeakerArrangement inputBuses[] = {bus, bus};
        require(processor->setBusArrangements(inputBuses, 2, &bus, 1) == kResultOk, "take its channels");

        // The list is read once, and its positions are the indices that callers use from here on.
        // idAt() turns an index into the plug-in's own id, and report() goes the other way.
        parameters.resize(controller->getParameterCount());
        for (int index = 0; index < std::ssize(parameters); ++index)
            controller->getParameterInfo(index, parameters[index]);
    }

    // The view came from the controller, so it closes first. The two halves are disconnected while
    // both are still initialized, and terminated after that.
    ~HostedVst3() override {
        closeEditor();
        toComponent.target->disconnect(&toController);
        toController.target->disconnect(&toComponent);
        controller->terminate();
        component->terminate();
    }

    std::string name() const override { return classInfo.name; }
    int numInputs() const override { return 2 * numChannels; }
    int numOutputs() const override { return numChannels; }
    int latency() const override { return static_cast<int>(processor->getLatencySamples()); }

    // The setup must be made while the component is inactive. stop() undoes the last two calls in
    // the opposite order.
    void start(double sampleRate, int maxFrames) override {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxFrames, sampleRate};
        require(processor->setupProcessing(setup) == kResultOk, "take the sample rate");
        // A block without samples or buses. It delivers the parameter values that were set before
        // the start, so they are in force before the first sound arrives.
        Vst::ProcessData flush;
        run(flush);
        component->setActive(true);
        processor->setProcessing(true);
    }

    void stop() override {
        processor->setProcessing(false);
        component->setActive(false);
    }

    // `inputs` holds numInputs() pointers, the main channels first. In stereo these are main left,
    // main right, side-chain left and side-chain right, so the second bus begins at inputs[2].
    void process(std::span<float*> inputs, std::span<float*> outputs, int frames,
                 std::span<const MidiMessage> midi) override {
        Vst::AudioBusBuffers inputBuses[2];
        Vst::AudioBusBuffers outputBus;
        inputBuses[0].numChannels = inputBuses[1].numChannels = outputBus.numChannels = numChannels;
        inputBuses[0].channelBuffers32 = inputs.data();
        inputBuses[1].channelBuffers32 = inputs.data() + numChannels;
        outputBus.channelBuffers32 = outputs.data();

        // This must happen before run(): a control change becomes a point in forProcessor, and
        // run() empties that map. Translated later, it would arrive one block late.
        Events events;
        for (const MidiMessage& message : midi)
            translate(message, events);

        Vst::ProcessData data;
        data.numSamples = frames;
        data.numInputs = 2;
        data.inputs = inputBuses;
        data.numOutputs = 1;
        data.outputs = &outputBus;
        data.inputEvents = &events;
        run(data);
    }

    void idle() override {
        // The lock is dropped before the controller is called. A controller that answers with
        // performEdit() would need the same mutex in sendToProcessor(), and this mutex cannot be
        // locked twice by one thread.
        std::unique_lock guard(mutex);
        const auto values = std::exchange(forController, {});
        guard.unlock();
        for (const auto& [id, value] : values)
            controller->setParamNormalized(id, value);
    }

    int numParameters() const override { return static_cast<int>(parameters.size()); }
    std::string parameterName(int index) const override { return toUtf8(parameters.at(index).title); }
    // Asks the controller, not the processor. A value set on another thread shows up here after
    // the next idle().
    float getParameter(int index) const override {
        return static_cast<float>(controller->getParamNormalized(idAt(index)));
    }

    std::string parameterText(int index) const override {
        // Zeroed first, so a controller that writes nothing yields an empty string.
        Vst::String128 text{};
        controller->getParamStringByValue(idAt(index), getParameter(index), text);
        return toUtf8(text);
    }

    // Both halves need the value: the processor gets it at frame `offset` of the next block, the
    // controller by way of idle(). On the user-interface thread idle() runs at once, so
    // getParameter() right afterwards sees the new value.
    void setParameter(int index, float value, int offset) override {
        sendToProcessor({idAt(index), offset, value});
        sendToController(idAt(index), value);
        if (isUserInterfaceThread())
            idle();
    }

    bool setParameterText(int index, const std::string& text) override {
        // A copy of our own, because the interface asks for a pointer to characters that are not
        // const. If the controller cannot parse the text, nothing is changed and the result is
        // false.
        std::wstring wide = utf8ToUtf16(text);
        double value = 0;
        if (controller->getParamValueByString(idAt(index), reinterpret_cast<Vst::TChar*>(wide.data()), value) !=
            kResultOk)
            return false;
        setParameter(index, static_cast<float>(value), 0);
        return true;
    }

    std::string saveState() override {
        MemoryStream stream;
        require(component->getState(&stream) == kResultOk, "save its state");
        // The size is passed along because the state is binary and may contain zero bytes.
        return {stream.getData(), static_cast<std::size_t>(stream.getSize())};
    }

    /// Only the user-interface thread may speak to the controller, so another's state reaches the component alone.
    bool loadState(const std::string& state) override {
        // The stream works directly on the memory it is given and wants it writable, so it gets a
        // copy that outlives it.
        std::string bytes = state;
        MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
        if (component->setState(&stream) != kResultOk)
            return false;
        // The component has moved the read position. The controller has to read the same bytes
        // from the start.
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        return !isUserInterfaceThread() || controller->setComponentState(&stream) == kResultOk;
    }

    SIZE openEditor(HWND parent) override {
        // createView() passes its reference to the caller, as createInstance() does.
        view = owned(controller->createView(Vst::ViewType::kEditor));
        require(view, "make its editor");
        // The frame and the scale are set before the view is attached, so that a resize request
        // made while attaching finds its frame and getSize() can already reflect the scale.
        view->setFrame(this);
        if (editorScale)
            setEditorScale(*editorScale);
        ViewRect area;
        require(view->attached(parent, kPlatformTypeHWND) == kResultOk && view->getSize(&area) == kResultOk,
                "open its editor");
        return {area.getWidth(), area.getHeight()};
    }

    void closeEditor() override {
        // Emptying `view` first makes a second call harmless, which matters because the destructor
        // calls this too. The view hears removed() while it still has its frame, and its last
        // reference held here goes at the end of the block.
        if (const IPtr<IPlugView> closing = std::exchange(view, nullptr)) {
            closing->removed();
            closing->setFrame(nullptr);
        }
    }

    void setEditorScale(float scale) override {
        // Kept even when no editor is open, since openEditor() applies it to the next view.
        // Without a view, or with one that cannot scale, the query below gives null and nothing
        // else happens.
        editorScale = scale;
        if (const FUnknownPtr<Presonus::IPlugInViewScaling> scaling(view.get()); scaling)
            scaling->setContentScaleFactor(scale);
    }

private:
    tresult PLUGIN_API beginEdit(Vst::ParamID id) override { return report(Edit::Kind::begin, id); }
    tresult PLUGIN_API endEdit(Vst::ParamID id) override { return report(Edit::Kind::end, id); }

    // The edit comes from the controller, so the processor alone still has to be told. It takes
    // effect at the first frame of the next block.
    tresult PLUGIN_API performEdit(Vst::ParamID id, double value) override {
        sendToProcessor({id, 0, value});
        return report(Edit::Kind::change, id, value);
    }

    tresult PLUGIN_API restartComponent(int32 flags) override {
        // Counts latency changes and accepts every other flag without acting on it.
        latencyChanges += (flags & Vst::kLatencyChanged) != 0 ? 1 : 0;
        return kResultOk;
    }

    tresult PLUGIN_API resizeView(IPlugView* resized, ViewRect* area) override {
        // The host's window gets its new size first, then the view is told to fill it.
        if (onEditorResize)
            onEditorResize({area->getWidth(), area->getHeight()});
        return resized->onSize(area);
    }

    tresult report(Edit::Kind kind, Vst::ParamID id, double value = 0) {
        const auto index = std::ranges::find(parameters, id, &Vst::ParameterInfo::id) - parameters.begin();
        noteEdit({kind, static_cast<int>(index), static_cast<float>(value)});
        return kResultOk;
    }

    Vst::ParamID idAt(int index) const { return parameters.at(index).id; }
    bool isUserInterfaceThread() const { return GetCurrentThreadId() == toComponent.thread; }

    /// A later value for the same frame replaces the earlier one.
    void sendToProcessor(const Changes::Point& point) {
        const std::lock_guard guard(mutex);
        forProcessor[{point.id, point.offset}] = point.value;
    }

    void sendToController(Vst::ParamID id, double value) {
        const std::lock_guard guard(mutex);
        forController[id] = value;
    }

    /// Notes are events. Controllers are the parameters that the plug-in names for them.
    void translate(const MidiMessage& message, Events& events) {
        // The low four bits of a status byte are the MIDI channel, and the mask drops them: 0x93
        // becomes 0x90, a note-on. Data bytes run from 0 to 127 and are scaled to 0 to 1, so 127
        // gives 1.0.
        constexpr int noteOff = 0x80, noteOn = 0x90, controlChange = 0xb0, kindBits = 0xf0;
        constexpr float largestDataByte = 127;
        const int kind = message.status & kindBits;
        const float value = static_cast<float>(message.value) / largestDataByte;

        Vst::Event event{};
        event.sampleOffset = message.offset;
        if (kind == noteOn) {
            event.type = Vst::Event::kNoteOnEvent;
            // In order: channel, pitch, tuning, velocity, length and note id, where -1 means that
            // the note has none. The note-off below orders its fields differently: channel, pitch,
            // velocity, note id, tuning.
            event.noteOn = {0, message.key, 0.0f, value, 0, -1};
            events.list.push_back(event);
        } else if (kind == noteOff) {
            event.type = Vst::Event::kNoteOffEvent;
            event.noteOff = {0, message.key, value, -1, 0.0f};
            events.list.push_back(event);
        } else if (Vst::ParamID id = 0; kind == controlChange &&
                                        midiMapping->getMidiControllerAssignment(0, 0, message.key, id) == kResultOk) {
            sendToProcessor({id, message.offset, value});
        }
    }

    // The one place that calls the processor, for sound and for the flush in start() alike. The
    // mutex is held while the changes are collected and not during processing, so other threads
    // can set parameters without waiting for a block to finish.
    void run(Vst::ProcessData& data) {
        Changes incoming;
        Changes outgoing;
        {
            const std::lock_guard guard(mutex);
            // The map is sorted by id and then by offset, so each queue receives its points in
            // rising order of time, as VST 3 requires. Points for id 7 at frames 0 and 128 come
            // out as one queue of two.
            for (const auto& [place, value] : std::exchange(forProcessor, {}))
                incoming.queue(place.first).points.emplace_back(place.second, value);
        }
        data.inputParameterChanges = &incoming;
        data.outputParameterChanges = &outgoing;
        processor->process(data);

        // Of each output parameter the last point of the block is kept, as the controller needs
        // just the newest value. It waits in forController until idle(), while gainReduction is
        // updated immediately.
        for (const Changes::Queue& queue : outgoing.queues) {
            if (queue.points.empty())
                continue;
            if (queue.id == idOf(HiddenParameter::gainReduction))
                gainReduction = static_cast<float>(queue.points.back().second);
            sendToController(queue.id, queue.points.back().second);
        }
    }

    // Members are destroyed from the last to the first. The view, the controller and the component
    // are therefore released before the proxies, the factory and the host application that they
    // were given.
    const int numChannels;
    Vst::HostApplication application;
    PClassInfo classInfo;
    IPtr<IPluginFactory> factory;
    ConnectionProxy toComponent;
    ConnectionProxy toController;
    IPtr<Vst::IComponent> component;
    FUnknownPtr<Vst::IAudioProcessor> processor;
    IPtr<Vst::IEditController> controller;
    FUnknownPtr<Vst::IMidiMapping> midiMapping;
    IPtr<IPlugView> view;
    std::vector<Vst::ParameterInfo> parameters;
    std::optional<float> editorScale;

    std::mutex mutex;                                              ///< Guards the two maps.
    std::map<std::pair<Vst::ParamID, int32>, double> forProcessor; ///< By id and offset.
    std::map<Vst::ParamID, double> forController;
};

} // namespace

// The result is loaded but not started. Call it on the thread that will run the user interface,
// because the proxies remember the calling thread.
std::unique_ptr<HostedPlugin> loadVst3(const std::string& path, int numChannels) {
    return std::make_unique<HostedVst3>(path, numChannels);
}
