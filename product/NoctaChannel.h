#pragma once

#include "dsp/filters/BiQuadFilterUnit.h"
#include "dsp/metering/LevelMeter.h"
#include "dsp/mixing/VolumeFilter.h"
#include "dsp/sr/ConverterFilters.h"
#include "dsp/wave/DelayFilter.h"
#include "dynamics/Processor.h"
#include "framework/processor/Channel.h"
#include "product/NoctaProcessor.h"

#include <array>
#include <atomic>

/// The graph of one audio channel.
///
///                    .- delay --------------------------------------------- dry -.
///     input - [M/S] -+- input gain -+----------------- up - engine - down - wet -+- output gain - [L/R] - [audition]
///                                   |                         |                                               |
///     side chain - [M/S] ------- [in/ext] - [filters] -+- up -'                                               |
///                                                      '------------------------------------------------------'
///
/// Each bracket is a router. All paths exist from the start, and those that are not selected are not computed.
class NoctaProcessor::NoctaChannel final : public GenericPluginProcessor::Channel, private LevelSource {
public:
    /// Becomes the processor's next channel, and registers its level sources.
    explicit NoctaChannel(NoctaProcessor& processor);

    DynamicsEngine::Processor& getEngineProcessor() { return engineProcessor; }

    /// The lowest gain of the block last rendered. Audio thread.
    float getLatestGainDb() const;

    void setDryDelay(int frames) { dryDelay.setDelay(frames); }

    /// See `SharedTrigger::enterQuietly`; in samples of the oversampled part. The envelopes, started from silence
    /// with the rest, would then take their attack time to reach where the held input has had them all along. So
    /// once the input is whole again they hear it for `listeningSamples`, and start at the highest they heard.
    void letDetectionEnterQuietly(int silentSamples, int fadeSamples, int listeningSamples);

    /// Selects the paths that the processor's modes ask for.
    void updateRouting();

    /// Ends the glides of the side chain's switches and filters, so that a style that restarts hears the side chain as
    /// the settings now stand, not a blend on its way there that neither setting gives. Only the detection hears them,
    /// and the gain stage glides from the gain last heard, so the jump is not heard; while the side chain is auditioned
    /// it is, and they glide on. Audio thread, between sub-blocks.
    void settleDetection();

    void prepare() override;

private:
    /// The engine's trigger. While the side chain is the channel's own input, the detection interpolator computes what
    /// the audio's interpolator does, so once their states agree this relays the audio's block and lets the other
    /// rest. Sub-environment, audio thread.
    class SharedTrigger final : public wave::Producer {
    public:
        /// `route` holds the routers between the audio's input and the detection interpolator.
        SharedTrigger(wave::Environment& environment, sr::InterpolatorFilter& detection, sr::InterpolatorFilter& audio,
                      std::array<const Router*, 2> route)
            : Producer(environment), detection(detection), audio(audio), route(route) {
            environment.addResettable(*this);
        }

        /// Whether both interpolators hear the same input. Between blocks.
        void allowSharing(bool allowed);

        /// After the oversampled part has started again from silence while the input went on: the trigger stays
        /// silent for `silentSamples`, until the interpolators hold the input, and then fades in over `fadeSamples`.
        /// Between blocks.
        void enterQuietly(int silentSamples, int fadeSamples);

        /// Ends an entry that has not ended yet.
        void reset() override;

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;
        /// Writes `heard` as the entry lets it in, and delivers that.
        void enter(const wave::Block& heard, float* out, int numSamples);

        sr::InterpolatorFilter& detection;
        sr::InterpolatorFilter& audio;
        std::array<const Router*, 2> route;
        bool allowed = false;
        bool sharing = false;
        int silentSamples = 0;
        int fadeSamples = 0;
        int fadePosition = 0; ///< Equal to `fadeSamples` once the entry has ended.
    };

    /// A side-chain filter of 48 dB per octave.
    struct SteepFilter : GenericFilter {
        SteepFilter(wave::Environment& environment, Response kind, FilterFreqParameter& cutOff);

        BiQuadFilter ownUnit;
    };

    void wireStereoEnds(StereoNodes& shared);
    void wireMonoEnds();
    void wireSideChain();
    void wireGate();
    void wireMeters();

    // As a level source, the channel is its output level, which falls as soon as the gate closes.
    Detection detection() const override { return Detection::highest; }
    float level(int reading) override;
    void reset() override;

    NoctaProcessor& owner;
    wave::Environment& environment = owner.getEnvironment();

    Router inputModeSelect{environment, 2}; ///< The three mode routers stay unconnected in mono.
    VolumeFilter inputGain{environment};

    Router sideChainModeSelect{environment, 2};
    Router sideChainSelect{environment, 2};
    SteepFilter lowPassFilter{environment, GenericFilter::Response::lowPass, owner.lowPassFrequency};
    SteepFilter highPassFilter{environment, GenericFilter::Response::highPass, owner.highPassFrequency};
    Router filterSelect{environment, 2};

    sr::InterpolatorFilter audioInterpolator{owner.subEnvironment, *owner.converterStyle};
    sr::InterpolatorFilter detectionInterpolator{owner.subEnvironment, *owner.converterStyle};
    SharedTrigger trigger{
        owner.subEnvironment, detectionInterpolator, audioInterpolator, {&sideChainSelect, &filterSelect}};
    DynamicsEngine::Processor engineProcessor{*owner.engine, getIndex()};
    sr::DecimatorFilter decimator{*owner.converterStyle};

    wave::DelayFilter dryDelay{environment};
    FloatParameterBus wetGain{environment, 1.0f, 0.0f, maxGain};
    FloatParameterBus dryGain{environment, 0.0f, 0.0f, maxGain};
    Router wetGainSelect{environment, 2};
    Router dryGainSelect{environment, 2};
    Mixer wetDryMixer{environment, 2};

    VolumeFilter outputGain{environment};
    Router outputModeSelect{environment, 2};
    Router auditionSelect{environment, 2};

    sr::SkipDecimatorFilter detectionDecimator{*owner.converterStyle};
    LevelMeter inputMeter{environment};
    LevelMeter outputMeter{environment};
    LevelMeter gainMeter{owner.subEnvironment};
    LevelMeter detectionMeter{environment};
    /// Whether the output is the side chain, which no gain of the gate's bounds. For the reader of the levels.
    std::atomic<bool> playsSideChain{false};
};
