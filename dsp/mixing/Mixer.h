#pragma once

#include "dsp/smoothing/FloatParameterBus.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Folds any number of signals, each with a smoothed gain, into one. Its output is marked constant only when it
/// relays.
///
/// Two connected inputs of an operation other than a sum, as an operator of two signals has, are folded without
/// walking the list of inputs. If the gains and the second signal rest in the first run of an era, they are kept
/// and not pulled again until the shortcuts end; a gain of the input's own then counts as heard whenever the mixer
/// runs. A plain sum of connected inputs does not pull those whose gain rests at 0, and hands on a lone input of
/// gain 1 without copying it. When every gain rests without needing to be pulled (see `wave::Producer::rest`), such
/// a mixer relays that input and costs nothing; a gain's `source` is then re-pointed only between blocks, followed by
/// `Environment::endShortcuts`.
///
///     Mixer mixer{environment, 2};
///     mixer.input(0).setSignal(&wet);
///     mixer.input(1).setSignal(&dry);
///     mixer.input(1).assign(0.5f);
class Mixer : public wave::Source, public PropertyOwner {
public:
    /// How each later input x, times its gain, is folded into the running result y.
    enum class Operation {
        add,
        subtract,
        maxMagnitude,
        multiply,
        clampedRatio, ///< |y| / |x| within [0, 1]; 0 where x is 0.
        divide,       ///< |y| / |x|, both at least 1e-9.
        divideHold,   ///< |y| / |x|; where |x| is 1e-9 or less, the quotient of four samples earlier.
        maximum,
        minimum,
    };

    /// One input. The bus is its gain, 1 at first.
    class Input final : public FloatParameterBus {
    public:
        explicit Input(Mixer& mixer);

        /// An input without a signal is skipped.
        void setSignal(wave::Producer* producer);
        wave::Producer* signal() const { return signal_; }

    private:
        Mixer& mixer;
        wave::Producer* signal_ = nullptr;
    };

    Mixer(wave::Environment& environment, int inputCount);
    ~Mixer() override;

    /// Changing it makes or deletes inputs, which allocates.
    Property<int> numInputs{0, this};
    Property<Operation> operation{Operation::add, this};

    Input& input(int index) const { return *inputs[static_cast<std::size_t>(index)]; }

    /// The range of the gains of inputs made from now on; [0, 1] at first.
    void setInputGainRange(float minimum, float maximum);

    void propertyChanged(AbstractProperty& property) override;

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

private:
    void updateFastPath();
    void sumAudibleInputs(float* out, int numSamples);
    void foldInputs(float* out, int numSamples);
    void foldPair(float* out, int numSamples);
    void pullRestOfPair(int numSamples);
    const float* foldFirst(const wave::Block& signal, const wave::Block& gain, float* out, int numSamples) const;
    void foldLater(const float* running, const float* signal, const wave::Block& gain, float* out, int numSamples);
    void divideAndHold(const float* running, const float* signal, const wave::Block& gain, float* out, int numSamples);

    /// What `foldPair` pulls after the first signal, as pulled in the first run of an era.
    struct PairRest {
        std::uint64_t era = 0; ///< The environment's era in which it was pulled; no era is 0.
        int length = 0;        ///< The samples pulled, for which it holds.
        bool rests = false;    ///< All of it rests, and need not be pulled again in the era.
        const wave::Producer* firstGainSource = nullptr;
        const wave::Producer* secondGainSource = nullptr;
        wave::Block firstGain, second, secondGain;
    };

    std::vector<std::unique_ptr<Input>> inputs;
    PairRest pairRest;
    float heldQuotient = 1.0f;
    float inputGainMinimum = 0.0f;
    float inputGainMaximum = 1.0f;
    bool fastPath = false;
    bool pairPath = false; ///< Not a plain sum, and two inputs, both connected.
};
