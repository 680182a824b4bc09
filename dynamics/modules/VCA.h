#pragma once

#include "dsp/delays/DelayLine.h"
#include "dsp/levels/DBConverter.h"
#include "dsp/mixing/Mixer.h"
#include "dsp/mixing/Router.h"
#include "dsp/wave/DelayFilter.h"
#include "dsp/wave/Forwarder.h"
#include "dynamics/DynamicsEngine.h"

#include <span>
#include <tuple>

/// The gain stage: multiplies its input by a gain signal, optionally with look-ahead.
///
///     input -- delay of D ---------------------------------------- x -- output
///     gain --- glide -- delay of D minus look-ahead -- to a factor --'
///
/// D is the longest look-ahead, so the latency stays put while the look-ahead moves. Per sample it costs a
/// multiplication, the two delays' copies and, for a gain in decibels, a quarter of a vector exponential. While
/// another VCA computes the same factor (`takeGainFactorOf`), the gain's delay and conversion rest, and only the
/// multiplication is left. The glide only hands the gain on, but for a few milliseconds after `glideToNewGain`.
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
    [[nodiscard]] wave::Producer& gainFactor() { return factorOutput; }

    /// Hands on `leader`'s gain factor instead of computing the same again, for a VCA whose gain input is already
    /// the leader's and whose look-ahead control is the same as the leader's. Begins only while the two gain delays
    /// and glides hold the same and no switch of path fades; tells whether it did. Between blocks.
    [[nodiscard]] bool takeGainFactorOf(VCA& leader);
    /// Computes the own factor again. With `handOver` the gain's glide and delay first take over the leader's, as if
    /// they had run all along; tells whether it could. A change of any property does this by itself. Between blocks.
    bool computeOwnGainFactor(bool handOver);
    [[nodiscard]] bool takesGainFactor() const { return factorLeader != nullptr; }

    /// The gain that arrives from now on belongs to another algorithm: instead of jumping to it, the gain holds the
    /// one just heard for as long as the new algorithm's envelopes listen for where the input has them
    /// (`Capacitor::listeningSeconds`), and then moves there over `glideMs`. Until they have heard a whole peak of a
    /// held tone, the new gain may dip and bend sharply back, and a glide's first share of it would be heard as a
    /// click. Sound already on its way keeps its gain. Nothing glides before anything has played since the
    /// environment's reset. Between blocks.
    void glideToNewGain();

    void reset() override;

    static constexpr float glideMs = 5.0f;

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

    /// Hands on the gain signal, and after `start` holds the gain that it handed on last for a while, then glides from
    /// it into the gain signal along a curve whose slope starts and ends at 0. A multiplication and an addition per
    /// sample while it glides.
    class GainGlide final : public wave::Filter {
    public:
        GainGlide(wave::Environment& environment, int domain) : Filter(environment), heldDomain(domain) {}

        /// Holds for `waitSamples`, then glides over `glideSamples`, unless it has handed nothing on since it was
        /// made or reset.
        void start(int waitSamples, int glideSamples);
        /// What it holds of the gain keeps its meaning, now written in `domain`.
        void expressIn(int domain);

        /// Until it runs again, which it does at the next pull, it has nothing to glide from.
        void reset() override;

        [[nodiscard]] bool hasSameStateAs(const GainGlide& other) const;
        void copyStateFrom(const GainGlide& other);

    private:
        void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

        template <typename Self>
        static auto state(Self& self) {
            return std::tie(self.lastGain, self.heldDomain, self.heard, self.from, self.wait, self.length,
                            self.position);
        }

        float lastGain = 0.0f; ///< The last sample handed on,
        int heldDomain;        ///< in this domain,
        bool heard = false;    ///< once one has been.
        float from = 0.0f;
        int wait = 0;     ///< Samples at the start of the glide that hold `from`.
        int length = 0;   ///< Of the wait and the glide together, in samples,
        int position = 0; ///< and how far it has come; equal once it has ended.
    };

    /// out = 1 - in
    class GainFactorConverter final : public wave::Filter {
    public:
        using Filter::Filter;

    private:
        void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
    };

    /// The own factor, relayed; or the leader's, in which case the gain's delay still hears its control, so that
    /// a change of the look-ahead glides here as it does in the leader.
    class FactorOutput final : public wave::Producer {
    public:
        explicit FactorOutput(VCA& vca) : Producer(vca.environment(), wave::OwnBuffer::no), vca(vca) {}

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;

        VCA& vca;
    };

    void propertyChanged(AbstractProperty& property) override;
    void updateAudioDelay();
    /// What the gain's delay and glide hold keeps its meaning, now written in `toDomain`.
    void expressDelayedGainIn(int toDomain);
    /// The same gain in another domain.
    static float convertGain(float gain, int fromDomain, int toDomain);
    /// The same for many gains, in place, four at a time: the gain's delay may hold thousands of them.
    static void convertGains(std::span<float> gains, int fromDomain, int toDomain);

    const Layout& layout;
    int convolverLatency = 0;

    wave::InputForwarder audioInput;
    wave::DelayFilter audioDelay;
    Router audioRouter;

    LookAheadMixer lookAheadMixer;
    wave::Producer* gainSource = nullptr;
    wave::InputForwarder gainInput;
    GainGlide gainGlide;
    DelayLine gainDelay;
    Router gainRouter;
    DBConverter dbToFactor;
    GainFactorConverter factorConverter;
    Router domainRouter;
    FactorOutput factorOutput{*this};
    VCA* factorLeader = nullptr;
    int delayedGainDomain = domain.get(); ///< The domain of what the gain's delay holds.

    Mixer outputMixer;
};
