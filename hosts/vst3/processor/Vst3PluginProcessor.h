#pragma once

#include "core/platform/CriticalSection.h"
#include "framework/processor/ProcessorAdapter.h"
#include "hosts/vst3/exchange/HiddenParameters.h"
#include "hosts/vst3/exchange/StateBlocks.h"
#include "hosts/vst3/processor/Vst3AudioEffect.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class HostParameterMap;

/// The VST 3 component: the audio half, as a host sees it.
///
/// `process` takes no lock and allocates nothing. States and messages may arrive while it runs; the calls that set up
/// buses and rates, and `terminate`, replace what it reads, so they are refused while the host processes. Between
/// `terminate` and the next `initialize` every call is refused.
class Vst3PluginProcessor final : public Vst3AudioEffect,
                                  private GenericPluginProcessor::ProcessorAdapter,
                                  private LockedObject {
public:
    Vst3PluginProcessor();
    ~Vst3PluginProcessor() override;

    static Steinberg::FUnknown* createInstance();

    tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    /// Mono or stereo, the same on all buses. A change of the count replaces the processor.
    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement* inputs, Steinberg::int32 numInputs,
                                          Vst::SpeakerArrangement* outputs, Steinberg::int32 numOutputs) override;
    tresult PLUGIN_API setupProcessing(Vst::ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    tresult PLUGIN_API getState(Steinberg::IBStream* stream) override;
    tresult PLUGIN_API setState(Steinberg::IBStream* stream) override;

    tresult PLUGIN_API connect(Vst::IConnectionPoint* peer) override;
    tresult PLUGIN_API notify(Vst::IMessage* message) override;

    /// Cuts the block wherever a parameter changes, so that each change acts on its own sample.
    tresult PLUGIN_API process(Vst::ProcessData& data) override;

    /// Null while terminated.
    const GenericPluginProcessor* getProcessor() const { return processor.get(); }

private:
    /// The frames of a host's block between two parameter changes.
    struct Segment {
        int start = 0;
        int end = 0;
    };

    void createProcessor(int numChannels);
    void takeOverSettings(GenericPluginProcessor& successor, HostParameterMap& successorMap);
    void changeChannelCount(int numChannels);
    void setupBuses();
    void applyState(const ProcessorState& state);

    /// Takes what needs no answer. False when the message is not of that kind, or is of no use.
    bool takeSetting(Vst::IMessage& message);
    bool takeDefaultParameterState(std::string_view bytes);
    bool takeLatency(Vst::IMessage& message);
    bool sendRealTimeData(Vst::IMessage& request);
    bool sendProcessState();

    /// Applies the changes at `start`, and returns the offset of the next, or else `numFrames`.
    int readInputParameterChanges(Vst::IParameterChanges* changes, int start, int numFrames);
    /// Queues the segment's events, from the list's `next` on, and moves `next` past them.
    void readInputEvents(Vst::IEventList* events, int& next, Segment segment, int numFrames);
    void applyParameter(Vst::ParamID id, Vst::ParamValue value);
    void applyHiddenParameter(HiddenParameter parameter, float value);
    void applyHostBypass(GenericPluginProcessor& target);
    /// Whether the host's list took the point.
    bool addOutputParameterChange(Vst::ParamID id, float value);

    std::atomic<float>& hiddenValue(HiddenParameter parameter) {
        return hiddenValues[static_cast<std::size_t>(parameter)];
    }

    void programChange(int /*bank*/, int /*program*/) override {}
    void processorEvent(int code) override;
    void processorParameterChanged(int index) override;
    void processorLatencyChanged() override { latencyToReport = true; }

    // Replaced under the lock, and only while the host does not process. The lock is never held across a call to the
    // host or the peer.
    std::unique_ptr<GenericPluginProcessor> processor;
    std::unique_ptr<HostParameterMap> hostMap;

    // Under the lock.
    std::string presetName;
    std::uint32_t stateFlags = ProcessorState::monoKeepsSampleRate;
    bool stateSet = false; ///< The host has restored a state, which the controller's defaults must not undo.
    /// Connecting sends the defaults, the name, the controller map and the request for the process state, in that
    /// order. After defaults that were turned down, the name that follows them is theirs, unless one of the last two
    /// comes first.
    bool skipPresetName = false;

    std::atomic<bool> processStateOwed{false}; ///< Asked for before this side was connected.
    std::atomic<bool> processing{false};
    /// The last values of those that are not MIDI.
    std::array<std::atomic<float>, static_cast<std::size_t>(HiddenParameter::pitchBend)> hiddenValues{};

    Vst::IParameterChanges* outputChanges = nullptr; ///< Only inside `process`.
    /// What the segments of the host's block have seen: its last controller, or MIDI without one. Audio thread.
    std::optional<int> blockEvent;
    /// The graph plays another latency: the controller is to tell the host. Set also where the host resets.
    std::atomic<bool> latencyToReport{false};
};
