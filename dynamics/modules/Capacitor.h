#pragma once

#include "dsp/kernels/DynamicsKernels.h"
#include "dsp/smoothing/BusGroup.h"
#include "dsp/wave/Filter.h"
#include "dynamics/modules/EnvelopeLine.h"
#include "dynamics/modules/FunctionTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

/// The envelope follower: moves towards its input, with one time for a rise and another for a fall. A time is
/// what it takes to cover nine tenths of a step.
///
/// Each side can be shaped by the distance d that is left to go:
///
/// - a curve below 1 blends in a time proportional to d, which makes the movement nearly linear;
/// - smoothing adds its value times e^-d to the time, so that the last stretch slows down or speeds up;
/// - hold lets each release in along a quadratic ramp.
///
/// One short recurrence per sample, or none while input and envelope both rest at the steady state. While the input
/// stays on one side of the envelope, only one sample in four waits for the one before; while it holds one value
/// under times that stand still, that wait is a single product. The controls are looked at again only when they
/// change; moving times cost an exponential for each group of four samples in which they moved.
class Capacitor : public wave::Filter {
public:
    /// Knows where the envelope settles in silence, so that it can start there instead of travelling there.
    class SteadyStateSource {
    public:
        virtual ~SteadyStateSource() = default;

        /// Asked on the audio thread, after the capacitor's input has been computed, in the blocks in which the
        /// envelope may rest or starts again.
        virtual float getSteadyStateGain() = 0;
    };

    struct Style {
        /// What the capacitors' table must hold.
        class ExpFunction final : public FunctionTableFunction {
        public:
            [[nodiscard]] double evaluate(double x) const override;
        };
    };

    /// The table is borrowed.
    Capacitor(wave::Environment& environment, const FunctionTable& curveTable);

    FloatParameterBus attack;           ///< Seconds.
    FloatParameterBus attackCurve;      ///< From 0, proportional to the distance, to 1, exponential.
    FloatParameterBus attackSmoothing;  ///< Seconds, of either sign.
    FloatParameterBus release;          ///< Seconds.
    FloatParameterBus releaseCurve;     ///< As `attackCurve`.
    FloatParameterBus releaseSmoothing; ///< As `attackSmoothing`.
    FloatParameterBus hold;             ///< Seconds that the ramp takes for a distance of 24.

    /// Borrowed. Without one the steady state is 0.
    SteadyStateSource* steadyStateSource = nullptr;

    /// The envelope jumps to the steady state at the start of the next block that is not at rest.
    void reset() override {
        resetPending = true;
        startsAtInput = false;
        ranSinceReset = false;
        listeningLeft = 0;
        restartSpan.reset();
    }

    /// The envelope jumps instead to the highest input of that block: the side that it attacks towards, where a held
    /// input would have left it whatever the phase of its first sample, so that a change of what it follows does not
    /// start from silence while sound plays. A short block may hold only a trough of a tone, so for `listeningSeconds`
    /// from the change on the envelope does not fall, and rises towards any higher input with an attack time of
    /// `listeningAttackSeconds` at most; only then does it take its own times again. Before it has run at all since a
    /// reset, it still starts at the steady state.
    void restartAtInput() {
        startsAtInput = ranSinceReset;
        resetPending = true;
        listeningLeft =
            ranSinceReset ? std::max(static_cast<int>(listeningSeconds * environment().sampleRate()), 1) : 0;
    }

    /// Half the period of a tone at 100 Hz, long enough to hear the peak of any but the lowest tones. The gain stage
    /// holds the gain of the algorithm before for as long (`DynamicsEngine::VCA::glideToNewGain`), so that the rise
    /// is not heard.
    static constexpr float listeningSeconds = 0.005f;
    /// The longest attack time within that window.
    static constexpr float listeningAttackSeconds = 0.001f;

    /// The same for an input that is whole again only from the sample `from` of the environment on, whether or not the
    /// envelope has run since a reset: it follows on up to the sample `at`, and jumps there to the highest input that
    /// it has had since `from`, or has from `at` to the end of that block. A block that holds `at` but rests needs
    /// none, and one that begins later has missed it; either drops it.
    void restartAtInputBetween(std::int64_t from, std::int64_t at) { restartSpan = RestartSpan{from, at}; }

    /// Whether this envelope and `other` would follow the same input alike from here on.
    [[nodiscard]] bool hasSameStateAs(const Capacitor& other) const;
    /// Takes over the state of another capacitor, as if it had followed the same input.
    void copyStateFrom(const Capacitor& other);

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    /// How the controls have the envelope followed.
    enum class Path { plain, smoothedRelease, shaped };

    struct Controls {
        // The shaping inputs are null while they have no effect.
        const float* attackCurve;
        const float* attackSmoothing;
        const float* releaseCurve;
        const float* hold;
        const float* releaseSmoothing;
        const float* attack;
        const float* release;

        bool timesAreConstant; ///< Attack, release and release smoothing.
        SteadyEnvelopeTimes steadyTimes;
        Path path;
        float sampleRate;

        /// The same from sample `offset` of the block on.
        [[nodiscard]] Controls from(int offset) const;
    };

    /// A one-pole coefficient, computed anew only when its time changes.
    class Coefficient {
    public:
        using Formula = double (*)(double samples);

        explicit Coefficient(Formula formula) : formula(formula) {}
        double forSamples(float samples);

    private:
        Formula formula;
        float cachedSamples = -1.0f;
        double coefficient = 1.0;
    };

    /// The steps of a line whose bounds stay put while its slope follows a time, worked out again when that moves.
    class LineSteps {
    public:
        LineSteps(double lowest, double highest) : lowest(lowest), highest(highest) {}
        const EnvelopeLine::Steps& forSlope(double slope);

    private:
        double lowest;
        double highest;
        double cachedSlope = std::numeric_limits<double>::quiet_NaN();
        EnvelopeLine::Steps steps;
    };

    [[nodiscard]] float steadyStateGain() const;
    [[nodiscard]] float startValue(const float* in, int numSamples, bool isConstant) const;
    /// Where in a block the restart of `restartAtInputBetween` falls, and the highest input heard before it.
    struct RestartPoint {
        int offset = 0; ///< `numSamples` when it does not fall in this block.
        float highestHeard = -std::numeric_limits<float>::infinity();
    };
    /// Notes the highest input within the span, and tells where in this block the restart falls.
    [[nodiscard]] RestartPoint takeRestartPoint(const float* in, int numSamples);
    [[nodiscard]] bool restsAtSteadyState(const wave::Block& in, int numSamples) const;
    /// Looks at the buses again only when they have changed.
    [[nodiscard]] const Controls& pullControls(int numSamples);
    void readControls();
    void restart(float steadyState);

    void follow(const float* in, const Controls& controls, float* out, int numSamples);
    /// Within the window after `restartAtInput`, holds and rises quickly; follows as ever from its end on.
    void followListening(const float* in, const Controls& controls, float* out, int numSamples);
    void followPlain(const float* in, const Controls& controls, float* out, int numSamples);

    void followShaped(const float* in, const Controls& controls, float* out, int numSamples);
    double attackStep(double distance, const Controls& controls, int i);
    double releaseStep(double distance, const Controls& controls, int i);
    double heldBack(double distance, float holdSamples);

    void followWithSmoothedRelease(const float* in, const Controls& controls, float* out, int numSamples);
    [[nodiscard]] EnvelopeLine releaseTangent(double distance, const Controls& controls) const;

    /// What following changes, so that comparing and copying a state name it once; the coefficients and line steps
    /// are caches.
    template <typename Self>
    static auto followingState(Self& self) {
        return std::tie(self.value, self.releasing, self.resetPending, self.startsAtInput, self.ranSinceReset,
                        self.listeningLeft, self.restartSpan, self.holdRamp, self.holdRampStep, self.holdSamplesCache,
                        self.smoothingKey, self.smoothingValue);
    }

    const FunctionTable& curveTable;
    BusGroup<7> controlBuses;
    Controls latestControls{};
    double value = 0.0;
    bool releasing = false;
    bool resetPending = true;
    bool startsAtInput = false; ///< With `resetPending`: at the block's highest input, not at the steady state.
    bool ranSinceReset = false; ///< Whether a block has passed, at rest or not, since the last reset.
    int listeningLeft = 0;      ///< The samples still to come of the window after `restartAtInput`.
    /// Of `restartAtInputBetween`, until the block that holds its end.
    struct RestartSpan {
        std::int64_t from = 0;
        std::int64_t at = 0;
        float highest = -std::numeric_limits<float>::infinity(); ///< The highest finite input within it so far.

        bool operator==(const RestartSpan&) const = default;
    };
    std::optional<RestartSpan> restartSpan;

    Coefficient plainAttackCoefficient;
    Coefficient plainReleaseCoefficient;
    Coefficient attackCoefficient;
    Coefficient releaseCoefficient;

    LineSteps plainRise;
    LineSteps plainFall;
    LineSteps smoothedRise;

    double holdRamp = 0.0;
    double holdRampStep = 1.0;
    float holdSamplesCache = 0.0f;

    float smoothingKey = 0.0f;   ///< The distance for which
    float smoothingValue = 1.0f; ///< the release smoothing's exponential was last looked up.
};
