#pragma once

#include "dsp/metering/MeterGroup.h"
#include "dsp/wave/ConstantSource.h"
#include "dsp/wave/SubEnvironment.h"
#include "dynamics/StereoLinker.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/processor/GenericPluginProcessor.h"
#include "product/NoctaParameters.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class RealTimeAudioBuffer;

namespace sr {
class ConverterStyle;
}

/// The gate's audio half: a `DynamicsEngine` that plays one of six algorithms, and a graph around it for each channel.
///
/// The engine is driven from the audio thread alone. A control, a style and the reset that goes with it all reach the
/// engine in one drain of the parameter queue, so no block is rendered with half of a change.
class NoctaProcessor final : public GenericPluginProcessor,
                             public NoctaParameters,
                             private ModulationMatrixOwner,
                             private DynamicsEngine::StereoLinkerFactory,
                             private PropertyOwner {
public:
    /// For 1 or 2 channels. Throws `std::runtime_error` when a style's resource is missing or damaged.
    explicit NoctaProcessor(int numChannels);
    ~NoctaProcessor() override;

    int getTailSamples() const override { return tailSamples; }
    float getGainReductionDb() const override;

    /// The gate stays open while any note is held.
    void noteOn(int note, float velocity) override;
    void noteOff(int note, float velocity) override;
    void allNotesOff() override;

private:
    class NoctaChannel;
    class NoctaStereoLinker;
    class NoctaSteadyStateSource;
    struct StereoNodes;

    static constexpr int tailSamples = 64;
    /// How long the detection takes to hear the input again after a change of oversampling while it played, or after
    /// the graph started again from silence under a lifted bypass.
    static constexpr float detectionEntryMs = 2.0f;
    /// That the gate takes to open on a sound that plays once its envelopes have started at the input: Classic takes
    /// half a millisecond at the default attack. A lifted bypass fades back only once it has.
    static constexpr float settlingMs = 5.0f;

    /// The switches that choose among the graph's paths, as the audio thread has applied them.
    struct Modes {
        explicit Modes(PropertyOwner* listener)
            : expertMode(false, listener), audition(false, listener), channelMode(ChannelMode::leftRight, listener),
              sideChainInput(InputSignal::normal, listener) {}

        void bindTo(NoctaParameters& parameters);

        // Everything but the plain gate needs expert mode.
        bool isAuditioning() const { return expertMode && audition; }
        bool isMidSide() const { return expertMode && channelMode == ChannelMode::midSide; }
        bool isSideChainExternal() const { return expertMode && sideChainInput == InputSignal::sideChain; }

        Property<bool> expertMode;
        Property<bool> audition;
        Property<ChannelMode> channelMode;
        Property<InputSignal> sideChainInput;
    };

    void buildEngine();
    void buildChannels();

    int getMaxLatency() const override;
    int getSettlingFrames() const override;
    void sampleRateChanged() override;
    void onParameterApplied(int index) override;
    void applyQueuedChanges() override;
    void applyTimingChange(bool inputPlays) override;
    int getTimingWaitFrames() const override;
    void restartedWhileInputPlays() override;
    /// Has the input enter the oversampled part, which has started from silence while it plays, without an onset, and
    /// the envelopes start where it has them. The sound waits for the end of this entry; see `getTimingWaitFrames`.
    void letDetectionEnterQuietly();
    void propertyChanged(AbstractProperty& property) override;
    std::unique_ptr<DynamicsEngine::AbstractStereoLinker> createStereoLinker() override;

    void updateEngine();
    void reapplyForwardParameters();
    /// Sets the latency to that of the graph as it plays. A change of oversampling or look-ahead reaches it only once
    /// the sound has faded out.
    void updateLatency();
    int graphLatency() const;
    void updateDelayLengths();
    void updateSideChainNames();
    void updateHeldNoteFlags();

    std::atomic<float> hostSampleRate{wave::Environment::defaultSampleRate}; ///< For the threads that set parameters.

    // The audio thread's own.
    Modes modes{this};
    ExpanderStyle playingStyle = ExpanderStyle::classic;
    bool styleChanged = true; ///< The first drain applies the playing style's block.
    int playingLookahead = 1; ///< "Lookahead Enabled" as the graph plays it.
    /// Where the detection's entry after a change of oversampling or a lifted bypass begins and ends, as positions of
    /// the environment. The sound waits for its end unless looked ahead of.
    std::int64_t detectionEntryStart = 0;
    std::int64_t detectionEntryEnd = 0;
    bool controlsChanged = false;
    int heldNotes = 0;

    // Each of these may use those above it.
    wave::SubEnvironment subEnvironment{getEnvironment()};
    std::unique_ptr<sr::ConverterStyle> converterStyle;
    std::unique_ptr<ModulationMatrix> modulationMatrix;
    std::unique_ptr<DynamicsEngine> engine;
    NoctaStereoLinker* engineLinker = nullptr; ///< The engine owns it.
    std::unique_ptr<StereoNodes> stereo;       ///< Null in mono.
    wave::ConstantSource unityGain{getEnvironment(), 1.0f};
    wave::ConstantSource zeroGain{getEnvironment(), 0.0f};
    MeterGroup meters{getEnvironment()}; ///< The channels' meters, one node for each environment.
    MeterGroup engineMeters{subEnvironment};
    std::unique_ptr<RealTimeAudioBuffer> displayBuffer;
    std::vector<std::unique_ptr<NoctaSteadyStateSource>> steadyStateSources;
    std::vector<std::unique_ptr<NoctaChannel>> noctaChannels;
};
