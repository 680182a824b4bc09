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

    /// Selects the paths that the processor's modes ask for.
    void updateRouting();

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
            : Producer(environment, wave::OwnBuffer::no), detection(detection), audio(audio), route(route) {}

        /// Whether both interpolators hear the same input. Between blocks.
        void allowSharing(bool allowed);

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;

        sr::InterpolatorFilter& detection;
        sr::InterpolatorFilter& audio;
        std::array<const Router*, 2> route;
        bool allowed = false;
        bool sharing = false;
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
