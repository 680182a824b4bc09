#pragma once

#include "core/queue/LockFreeQueue.h"
#include "dsp/wave/Environment.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/midi/MidiEvent.h"
#include "framework/processor/GenericPluginBase.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class AbstractMusicEventReceiver;
class AudioSource;
class LevelSource;
class MidiDecoder;
class SpectrumSource;

/// The audio half of a plug-in. It cuts the host's blocks into sub-blocks for the product's graph, and between them
/// applies the parameter changes and the MIDI that other threads have queued.
///
/// A product's constructor builds its parameters, calls `setUp`, builds its `Channel`s and their graph, and ends with
/// `applyAllParameters`. Its destructor calls `shutDown`. The environment lives longer than the product's members, so
/// they may be graph nodes.
class GenericPluginProcessor : public GenericPluginBase {
public:
    class ProcessorAdapter;
    class Channel;
    class BypassProcessor;

    /// The host's buffers: the main inputs and then those of the side chain. A missing or null input is silence, a
    /// null output is skipped, and any output may be the same buffer as any input.
    using Inputs = std::span<const float* const>;
    using Outputs = std::span<float* const>;

    /// The bits of `process`'s status word.
    static constexpr std::uint32_t inputsSilent = 1;
    static constexpr std::uint32_t outputsSilent = 2;

    enum class BypassRequest { host, parameter };

    static constexpr int maxSubBlockFrames = 256;
    static constexpr int endlessTail = -1;
    /// As the code of a processor event: MIDI arrived, but no controller message.
    static constexpr int noController = -1;

    ~GenericPluginProcessor() override;

    // While no block is being processed

    wave::Environment& getEnvironment() { return environment; }
    const wave::Environment& getEnvironment() const { return environment; }

    /// May allocate.
    void setSampleRate(float rate) { environment.setSampleRate(rate); }

    void setProcessorAdapter(ProcessorAdapter* adapter) { processorAdapter = adapter; }
    ProcessorAdapter* getProcessorAdapter() const { return processorAdapter; }

    /// Starts again from silence, when processing starts or resumes. Allocates nothing.
    virtual void reset();

    // On the audio thread, where nothing allocates or locks

    /// Processes one block of any length, and leaves the SSE unit flushing denormals to zero.
    ///
    /// With `inputsSilent` in `*status` the graph stops once its tail has run out. On return `outputsSilent` says
    /// whether the block is silent.
    void process(Inputs inputs, Outputs outputs, int frames, std::uint32_t* status = nullptr);
    /// As `process`, for one piece of a host's block that an adapter plays piece by piece. The offsets of its MIDI
    /// events count from the start of the host's block; unless this is the last piece, those that fall after it wait
    /// for the next.
    void processPiece(Inputs inputs, Outputs outputs, int frames, bool isLastPiece);

    /// Before each block. While the host's position stands still, the processor's own runs on at the tempo.
    void updateTransport(float tempoBpm, float positionBeats);
    double getTransportPosition() const { return transportPositionBeats; }

    /// Before each block: whether the host passes a side chain of its own.
    void setSideChainConnected(bool connected) { sideChainConnected = connected; }
    bool isSideChainConnected() const { return sideChainConnected; }

    /// By how much the last block was turned down, for the host's own meter: 0 or more.
    virtual float getGainReductionDb() const { return 0.0f; }

    /// Moves whatever the controller map assigns to `controller`. `value` runs from 0 to 1.
    void controllerChanged(int controller, int rawValue, float value);
    virtual void noteOff(int /*note*/, float /*velocity*/) {}
    virtual void noteOn(int /*note*/, float /*velocity*/) {}
    /// Releases every held note: after the MIDI message of that name, when MIDI is disabled, and on `reset`.
    virtual void allNotesOff() {}

    // On any thread, without allocating or locking

    /// Queued changes wait while a bracket is open, so that a burst takes effect as a whole, even when it begins while
    /// the queue is being drained.
    void beginParameterChange() override;
    void endParameterChange() override { --changeBracket; }
    void parameterChanged(int index, float value, ChangeFlags flags) override;

    /// Makes the values applied with it jump instead of ramp, where nothing of the processed sound is heard: after a
    /// reset, or while it rests bypassed. While the sound plays they ramp as any change does. It resets nothing.
    virtual void markDiscontinuity();

    /// For the next block. While MIDI is disabled only the editor gets the event.
    void queueMidiEvent(const MidiEvent& event);

    /// The next sub-block starts the crossfade. The processor is bypassed while either request is on.
    void setBypass(bool on, BypassRequest which);
    bool isBypassRequested() const { return hostBypass || parameterBypass; }

    /// In frames: that of the graph as it plays, which a change of timing changes once it is made and the processed
    /// sound has faded out. The host is told then, and the dry signal follows it up to `getMaxLatency`.
    int getLatency() const { return latency; }
    void setLatency(int frames) { latency = std::max(frames, 0); }

    /// For how many frames silent input still gives output, the latency aside; or `endlessTail`.
    virtual int getTailSamples() const { return endlessTail; }
    virtual int getTailLength() const { return getTailSamples(); }

    // On one thread at a time other than the audio thread, also during processing

    /// The processor's own copy of the models' map.
    ControllerMapping& getControllerMap() { return controllerMap; }

    /// Takes the request that `GenericPlugin::writeLevelResetRequests` wrote.
    void readLevelResetRequests(BinaryDataReader& reader);
    /// Writes the answer for `GenericPlugin::handleProcessorData`: audio, levels, spectra, and the editor's MIDI.
    virtual void writeDisplayData(BinaryDataWriter& writer);

    std::span<LevelSource* const> getLevelSources() const { return levelSources; }

protected:
    explicit GenericPluginProcessor(int numChannels);

    /// The second stage of construction, in which the product's overrides can be called.
    void setUp();
    void shutDown();

    /// Applies every parameter's current value at once, as if it had come through the queue.
    void applyAllParameters();

    // In the order that `DisplaySourceCounts` describes. The sources are borrowed.
    void addAudioSource(AudioSource& source) { audioSources.push_back(&source); }
    void addLevelSource(LevelSource& source) { levelSources.push_back(&source); }
    void addSpectrumSource(SpectrumSource& source) { spectrumSources.push_back(&source); }

    /// The largest latency that any setting gives at the environment's rate. The dry delay is sized for it in `setUp`
    /// and after each change of rate, so a product with latency must override this.
    virtual int getMaxLatency() const { return 0; }
    /// For how long the graph, started again from silence, still differs from what it would give had it run all
    /// along, such as a gate that opens on a sound already playing. Coming back from bypass, it runs unheard for as
    /// long beyond `getTimingWaitFrames`. In frames. Audio thread.
    virtual int getSettlingFrames() const { return 0; }
    virtual int getMaxBlockSize() const { return environment.maxBlockSize(); }

    /// Called under a lock that all processors share.
    virtual void firstInstanceCreated() {}
    virtual void lastInstanceDestroyed() {}

    virtual std::unique_ptr<AbstractMusicEventReceiver> createEventReceiver();

    /// Prepares every channel.
    virtual void sampleRateChanged();

    /// Runs on the thread that set the parameter, before the change is queued.
    virtual void onParameterChanged(int /*index*/) {}
    /// Runs on the audio thread, after the value has been applied. An override calls the base.
    virtual void onParameterApplied(int index);
    /// Drains the parameter queue: before each block, and after each MIDI event.
    virtual void applyQueuedChanges();

    /// The graph is to take another latency, which no crossfade can bridge: the processed sound fades out, then
    /// `applyTimingChange` runs at the start of a sub-block, and the new sound fades in once a latency's worth of it
    /// has run. Where nothing of the processed sound is heard, the change is applied at once. Audio thread.
    void requestTimingChange();
    /// The settings are back where the graph plays: a change that has not been made yet fades back in instead. Audio
    /// thread.
    void cancelTimingChange();
    /// Makes the change that `requestTimingChange` announced, as the parameters now stand. `inputPlays`: the processed
    /// sound has faded out for it while the input goes on, so the graph hears that input begin in mid-flow; otherwise
    /// nothing of the sound is heard, or the graph starts from silence anyway. Audio thread.
    virtual void applyTimingChange(bool /*inputPlays*/) {}
    /// For how many frames the graph runs unheard after `applyTimingChange` or `restartedWhileInputPlays` before its
    /// sound fades in: its latency, or longer while what it computes first is no sound to be heard. Through a change
    /// of timing the graph has run on, so this replaces `getSettlingFrames`, which only a graph started again from
    /// silence needs. Audio thread.
    virtual int getTimingWaitFrames() const { return getLatency(); }
    /// The graph has just started again from silence while the input plays on, as when a bypass is lifted after it
    /// rested: the input enters it in mid-flow. The fade back waits `getTimingWaitFrames` and `getSettlingFrames`
    /// from here. Audio thread.
    virtual void restartedWhileInputPlays() {}

    virtual void transportChanged(float /*tempoBpm*/, float /*positionBeats*/) {}

    /// Points the channels' input nodes at one sub-block of the host's buffers.
    virtual void connectInputs(Inputs inputs, int offset, int frames);
    /// Pulls each channel's output. Silence stands in where there is none.
    virtual void getOutputPointers(std::span<const float*> outputs, int frames);

private:
    /// Room for more events than any block carries, since the queue must not grow on the audio thread.
    static constexpr std::uint32_t midiQueueNodes = 8192;

    void handleSampleRateChange();
    /// `applyTimingChange`, and the host hears of the latency that it brings.
    void makeTimingChange(bool inputPlays);
    void queueChange(int index, float value);
    void applyParameter(int index, float value);
    void markDiscontinuityUnlessHeard();
    void applyChangesUnlessBracketed();
    void decode(const MidiEvent& event);
    void run(Inputs inputs, Outputs outputs, int frames, std::uint32_t* status, bool isLastPiece);
    [[nodiscard]] bool takeMidiEvent(MidiEvent& event);

    wave::Environment environment{maxSubBlockFrames};
    ControllerMapping controllerMap;
    std::unique_ptr<AbstractMusicEventReceiver> eventReceiver;
    std::unique_ptr<MidiDecoder> midiDecoder;
    std::unique_ptr<BypassProcessor> bypassProcessor;
    std::vector<Channel*> channels;
    std::vector<AudioSource*> audioSources;
    std::vector<LevelSource*> levelSources;
    std::vector<SpectrumSource*> spectrumSources;
    bool isCounted = false; ///< Between `setUp` and `shutDown`.

    LockFreeQueue parameterQueue{LockFreeQueue::parameterQueueNodes};
    LockFreeQueue midiQueue{midiQueueNodes};
    std::unique_ptr<LockFreeQueue> editorMidiQueue;
    std::atomic<ProcessorAdapter*> processorAdapter{nullptr};
    std::atomic<int> changeBracket{0};
    std::atomic<bool> parameterQueueOverflowed{false};
    std::atomic<bool> hostBypass{false};
    std::atomic<bool> parameterBypass{false};
    std::atomic<int> latency{0};

    // The audio thread's own.
    MidiState appliedMidiState = MidiState::enabled;
    bool sideChainConnected = false;
    int pendingEvent = noController;
    std::optional<MidiEvent> laterEvent; ///< Taken from the queue for a later piece of the host's block.
    int pieceStart = 0;                  ///< Where in the host's block the piece starts.
    int blockLength = 0;
    float lastHostPositionBeats = 0.0f;
    double transportPositionBeats = 0.0;
};
