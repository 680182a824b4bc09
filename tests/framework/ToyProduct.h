/*
 * Defines the smallest product that exercises the framework: a model and a processor that both
 * inherit one parameter set, so that indices and ranges agree on the two sides. In the processor
 * each channel pulls its input through a delay line and then a gain, and the delay is reported as
 * latency. An observer turns the model's calls to host and editor into strings that tests compare.
 * The functions at the end turn objects and preset values into bytes and back.
 */
#pragma once

#include "core/platform/CriticalSection.h"
#include "core/resources/Resources.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "dsp/wave/DelayFilter.h"
#include "framework/model/Adapter.h"
#include "framework/model/Listener.h"
#include "framework/parameters/FloatPluginParameter.h"
#include "framework/parameters/IndexedPluginParameter.h"
#include "framework/processor/Channel.h"

#include <algorithm>
#include <array>
#include <sstream>

// A small product for the framework's tests: a gain behind a delay that counts as latency.

struct ToyParameters {
    // One limit for three things that must agree: the range of the delay parameter, the length
    // given to each delay line and the highest latency that the processor declares.
    static constexpr int longestDelay = 1000;

    explicit ToyParameters(GenericPluginBase& owner)
        : gain(owner, "Gain"), delay(owner, "Delay"), midiState(owner, "Midi State"), bypass(owner, "Bypass"),
          zoom(owner, "Interface: Zoom"), tint(owner, "Interface: Tint") {
        gain.setRange(0.0f, 2.0f, 1.0f);
        delay.setRange(longestDelay, 0);
        midiState.setRange(false);
        bypass.setRange(false);
        zoom.setRange(9, 0);
        tint.setRange(9, 0);
        // The features point at members of this object, so the owner must not use them once the
        // parameters are gone. Both products therefore shut down in their own destructors.
        owner.setFeatures(
            {.hasSideChain = true,
             .editorMidiEnabled = true,
             .displaySourceCounts = {.audio = 1, .levelsPerChannel = 1, .furtherLevels = 1, .spectrum = 1},
             .midiStateParameter = &midiState,
             .bypassParameter = &bypass});
    }

    // Members are built in the order declared here, and tests count on it: gain is reported as
    // index 0 and bypass as index 3. Preset values follow it too, as in 0.5 for gain and 10 for
    // delay.
    FloatPluginParameter gain;
    IndexedPluginParameter<int> delay;
    IndexedPluginParameter<bool> midiState;
    IndexedPluginParameter<bool> bypass;
    IndexedPluginParameter<int> zoom;
    IndexedPluginParameter<int> tint;
};

// Sets a value without the fromHost flag, so the model reports the change to its adapter.
inline void set(AbstractPluginParameter& parameter, float value) {
    parameter.setValue(value, ChangeFlags::none);
}

// GenericPlugin has to stand before ToyParameters among the bases, because the parameters take the
// plug-in as their owner while they are built.
class ToyPlugin final : public GenericPlugin, public ToyParameters {
public:
    static constexpr char keyPath[] = R"(Software\Orvendale\Toy\1.0)";

    explicit ToyPlugin(bool resizable = false)
        : GenericPlugin(2), ToyParameters(static_cast<GenericPluginBase&>(*this)), resizable(resizable) {
        initialize("Toy");
        addInterfaceParameter(zoom);
        addInterfaceParameter(tint);
        // Comes last, when all parameters are in place for the preset to fill.
        loadDefaultPreset();
    }

    // Shuts down while the object is still whole. After this body the parameters are destroyed
    // before GenericPlugin, and virtual calls no longer reach this class.
    ~ToyPlugin() override { shutDown(); }

    using GenericPlugin::addComponentGroup;

    // Matches the default tag of presetBytes, as the preset version set below matches its default
    // version. Change them together.
    std::string getStateMagic() const override { return "OToy"; }
    bool isResizable() const override { return resizable; }
    // A product of fixed size offers just the first layout, 400 by 300, and a resizable one offers
    // all three. The span points at static data, so it stays valid after the call.
    std::span<const InterfaceSize> getInterfaceLayouts() const override {
        return {layouts.data(), resizable ? 3U : 1U};
    }
    std::span<const InterfaceSize> getInterfacePanels() const override { return {&panel, resizable ? 1U : 0U}; }

private:
    static constexpr std::array<InterfaceSize, 3> layouts{{{400, 300}, {800, 600}, {1600, 1200}}};
    static constexpr InterfaceSize panel{0, 100};

    // The base class runs first, and the version is set on top of what it has created.
    void createSharedObjects(const std::string& productName) override {
        GenericPlugin::createSharedObjects(productName);
        setPresetVersion(2);
    }

    // The index is ignored: after any change the current delay is handed on as the latency, in
    // samples.
    void onParameterChanged(int) override { setLatency(delay.getRawValue()); }

    const bool resizable;
};

class ToyProcessor final : public GenericPluginProcessor, public ToyParameters {
public:
    // Multiplies its input by a factor that follows the gain parameter, and notes the length of
    // each block for tests to inspect.
    struct Gain final : wave::Filter {
        using Filter::Filter;

        void process(const wave::Block& in, float* out, int numSamples, wave::Trigger) override {
            std::transform(in.samples, in.samples + numSamples, out, [&](float x) { return x * factor; });
            // Stops noting when the reserved room is used up, so push_back never allocates on the
            // audio thread. Later blocks are still processed but leave no entry.
            if (blockLengths.size() < blockLengths.capacity())
                blockLengths.push_back(numSamples);
        }

        Property<float> factor{1.0f};
        std::vector<int> blockLengths;
    };

    struct ToyChannel final : Channel {
        // Wires the chain that is pulled from its end: the output asks gain, gain asks the line,
        // and the line asks the main input. The listener carries the gain parameter into this
        // channel's own factor.
        explicit ToyChannel(ToyProcessor& owner)
            : Channel(owner), line(owner.getEnvironment(), longestDelay), gain(owner.getEnvironment()) {
            line.input = &getMainInput();
            gain.input = &line;
            gain.blockLengths.reserve(64);
            owner.gain.addListener(gain.factor);
            setOutput(&gain);
        }

        // Declared before gain, which points at it as its input, and so destroyed after it.
        wave::DelayFilter line;
        Gain gain;
    };

    explicit ToyProcessor(int numChannels = 2)
        : GenericPluginProcessor(numChannels), ToyParameters(static_cast<GenericPluginBase&>(*this)) {
        setUp();
        for (int i = 0; i < numChannels; ++i)
            toyChannels.push_back(std::make_unique<ToyChannel>(*this));
        // Has to follow the loop, because applying a parameter sets the delay of the channels that
        // exist at that moment.
        applyAllParameters();
    }

    ~ToyProcessor() override { shutDown(); }

    using GenericPluginProcessor::addAudioSource;
    using GenericPluginProcessor::addLevelSource;
    using GenericPluginProcessor::addSpectrumSource;

    int getTailSamples() const override { return 64; }
    void noteOn(int, float) override { ++heldNotes; }
    void noteOff(int, float) override { --heldNotes; }
    // Starts again from zero, so notes that never got their note-off do not stay counted.
    void allNotesOff() override { heldNotes = 0; }

    std::vector<std::unique_ptr<ToyChannel>> toyChannels;
    int heldNotes = 0;

private:
    int getMaxLatency() const override { return longestDelay; }

    void onParameterApplied(int index) override {
        GenericPluginProcessor::onParameterApplied(index);
        setLatency(delay.getRawValue());
        // The lines take their delay from the latency and not from the parameter, so what is heard
        // matches what is reported.
        for (const auto& channel : toyChannels)
            channel->line.setDelay(getLatency());
    }
};

/// Writes down what the model tells its host and its editor.
struct Observer final : GenericPlugin::Adapter, GenericPlugin::Listener {
    using Calls = std::vector<std::string>;

    // Takes both roles, adapter and listener, and gives them back in the destructor, so the
    // plug-in must outlive its observer.
    explicit Observer(GenericPlugin& plugin) : plugin(plugin) {
        plugin.setAdapter(this);
        plugin.setListener(this);
    }

    ~Observer() {
        plugin.setListener(nullptr);
        plugin.setAdapter(nullptr);
    }

    void controllerMapChanged() override { host.emplace_back("map"); }
    void latencyChanged() override { host.push_back("latency " + std::to_string(plugin.getLatency())); }
    void sendMidiMessage(const MidiEvent& message) override { host.push_back("midi " + std::to_string(message.key)); }
    void presetNameChanged() override { host.emplace_back("name"); }
    void exchangeRealTimeData() override {}
    // Gives for example "changed 3" when bypass is set, or "loaded 0" when a preset brought a new
    // gain.
    void parameterChanged(int index, bool presetLoaded) override {
        host.push_back((presetLoaded ? "loaded " : "changed ") + std::to_string(index));
    }

    LockedObject* getInterfaceLock() override { return &interfaceLock; }
    void postEvent(std::int32_t code, std::int32_t argument) override {
        editor.push_back(nameOf(code) + " " + std::to_string(argument));
    }

    /// The model's events by name, and any other code as its number.
    static std::string nameOf(std::int32_t code) {
        using enum GenericPlugin::ListenerEvent;
        // A code that is no listed event matches no case and falls through to its number.
        switch (static_cast<GenericPlugin::ListenerEvent>(code)) {
        case parameterChanged:
            return "parameterChanged";
        case presetChanged:
            return "presetChanged";
        case midiReceived:
            return "midiReceived";
        case stateRestored:
            return "stateRestored";
        case controllerMapChanged:
            return "controllerMapChanged";
        case channelCountChanged:
            return "channelCountChanged";
        }
        return std::to_string(code);
    }

    /// Each call is returned once.
    Calls takeHost() { return std::exchange(host, {}); }
    Calls takeEditor() { return std::exchange(editor, {}); }

    GenericPlugin& plugin;
    LockedObject interfaceLock;
    // Not guarded by a lock: a test that lets another thread dispatch must join it before it takes
    // the calls.
    Calls host;
    Calls editor;
};

/// The bytes that `write` gives to a `BinaryDataWriter`.
template <typename Write>
std::string bytesOf(Write write) {
    // The text is taken while the writer still exists, so this relies on the writer passing its
    // bytes to the stream as it goes.
    std::ostringstream stream;
    BinaryDataWriter writer(stream);
    write(writer);
    return stream.str();
}

/// Calls `read` with a `BinaryDataReader` over the bytes.
template <typename Read>
auto readFrom(const std::string& bytes, Read read) {
    // Stream and reader end with this call, so the result must not refer to either.
    std::istringstream stream(bytes);
    BinaryDataReader reader(stream);
    return read(reader);
}

// Builds a preset as tag, count and values in parameter order. For 0.5 and 10 it writes the tag
// with version 2, then the count 2, then both floats. Another version or magic gives bytes that
// differ from the toy's own format.
inline std::string presetBytes(const std::vector<float>& values, int version = 2, std::string_view magic = "OToy") {
    return bytesOf([&](BinaryDataWriter& writer) {
        writer.writeTag(magic, version);
        writer.writeInt(static_cast<int>(values.size()));
        writer.writeFloats(values);
    });
}
