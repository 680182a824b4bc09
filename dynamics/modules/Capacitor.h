#pragma once

#include "dsp/kernels/DynamicsKernels.h"
#include "dsp/smoothing/BusGroup.h"
#include "dsp/wave/Filter.h"
#include "dynamics/modules/EnvelopeLine.h"
#include "dynamics/modules/FunctionTable.h"

#include <limits>
#include <tuple>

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
    }

    /// The envelope jumps to its first input sample instead, where a held input would have left it, so that a change
    /// of what it follows does not start from silence while sound plays. After a reset that has not taken effect yet,
    /// the envelope still starts at the steady state.
    void restartAtInput() {
        startsAtInput = !resetPending;
        resetPending = true;
    }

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
    [[nodiscard]] float startValue(float firstInput) const;
    [[nodiscard]] bool restsAtSteadyState(const wave::Block& in, int numSamples) const;
    /// Looks at the buses again only when they have changed.
    [[nodiscard]] const Controls& pullControls(int numSamples);
    void readControls();
    void restart(float steadyState);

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
        return std::tie(self.value, self.releasing, self.resetPending, self.startsAtInput, self.holdRamp,
                        self.holdRampStep, self.holdSamplesCache, self.smoothingKey, self.smoothingValue);
    }

    const FunctionTable& curveTable;
    BusGroup<7> controlBuses;
    Controls latestControls{};
    double value = 0.0;
    bool releasing = false;
    bool resetPending = true;
    bool startsAtInput = false; ///< With `resetPending`: at the first input sample, not at the steady state.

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
