#pragma once

#include "dsp/delays/DelayLine.h"
#include "dsp/levels/DBConverter.h"
#include "dsp/mixing/Mixer.h"
#include "dsp/mixing/Router.h"
#include "dsp/wave/DelayFilter.h"
#include "dsp/wave/Forwarder.h"
#include "dynamics/DynamicsEngine.h"

/// The gain stage: multiplies its input by a gain signal, optionally with look-ahead.
///
///     input -- delay of D ------------------------------- x -- output
///     gain --- delay of D minus look-ahead -- to a factor --'
///
/// D is the longest look-ahead, so the latency stays put while the look-ahead moves. Per sample it costs a
/// multiplication, the two delays' copies and, for a gain in decibels, a quarter of a vector exponential.
class DynamicsEngine::VCA : public wave::FilterBase, private PropertyOwner {
public:
    // The values of `domain`: the forms that the gain signal can have.
    static constexpr int amplitudeDomain = 0;        ///< The fraction of the input to take away.
    static constexpr int decibelDomain = 1;          ///< A gain in dB.
    static constexpr int amplitudeInverseDomain = 2; ///< The factor itself.

    /// The layout is borrowed.
    VCA(wave::Environment& environment, const Layout& layout);

    Property<int> domain{decibelDomain, this};

    /// Nothing is delayed unless look-ahead is enabled and there is at least one stage.
    Property<bool> lookAheadEnabled{false, this};
    Property<int> lookAheadStages{0, this};
    FloatParameterBus lookAhead; ///< Milliseconds.

    /// The convolvers that the gain signal has been through. With look-ahead, the audio waits for them too.
    LimitedProperty<int> numConvolvers;

    /// May change between blocks: it touches neither fade nor delay.
    void setGainInput(wave::Producer& gain) {
        gainSource = &gain;
        environment().endShortcuts(); // `gainInput` relays the old one.
    }

    /// The delay in samples that each convolver adds. May allocate.
    void setConvolverLatency(int samples);

    /// What the audio is multiplied by: linear, and after the gain's delay.
    [[nodiscard]] wave::Producer& gainFactor() { return domainRouter; }

    void reset() override;

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    /// The gain's delay in samples: D minus the look-ahead. It rests while the look-ahead does.
    class LookAheadMixer final : public wave::Source {
    public:
        explicit LookAheadMixer(const VCA& vca) : Source(vca.environment()), vca(vca) {}

        /// Computes again at the next pull, since D depends on the rate.
        void reset() override;

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;

        const VCA& vca;
    };

    /// out = 1 - in
    class GainFactorConverter final : public wave::Filter {
    public:
        using Filter::Filter;

    private:
        void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
    };

    void propertyChanged(AbstractProperty& property) override;
    void updateAudioDelay();

    const Layout& layout;
    int convolverLatency = 0;

    wave::InputForwarder audioInput;
    wave::DelayFilter audioDelay;
    Router audioRouter;

    LookAheadMixer lookAheadMixer;
    wave::Producer* gainSource = nullptr;
    wave::InputForwarder gainInput;
    DelayLine gainDelay;
    Router gainRouter;
    DBConverter dbToFactor;
    GainFactorConverter factorConverter;
    Router domainRouter;

    Mixer outputMixer;
};
