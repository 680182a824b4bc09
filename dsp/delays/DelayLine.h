#pragma once

#include "dsp/delays/DelayLineBase.h"
#include "dsp/smoothing/FloatParameterBus.h"

#include <array>
#include <tuple>

/// A delay whose time may change while audio runs. A settled delay hands on its output where it lies in the ring,
/// or copies it where the ring wraps; a moving one costs a smoother step and an interpolation per sample. Allocates
/// only when the host's rate rises.
class DelayLine : public DelayLineBase, public PropertyOwner {
public:
    enum class ReadType {
        interpolating, ///< Glides through fractional delays, which bends the pitch.
        crossfading,   ///< Two read heads, one of which is aimed anew and faded in every 85 ms.
        stepped,       ///< Whole samples, with a 200 ms crossfade at each change.
    };

    enum class DelayInterpretation { milliseconds, samples };

    DelayLine(wave::Environment& environment, float maxDelayMs);

    /// Its own parameter ranges up to the maximum delay. A routed signal may pass that as far as the ring holds.
    FloatParameterBus delay;

    /// A change resets the line.
    Property<DelayInterpretation> interpretation{DelayInterpretation::milliseconds, this};
    Property<ReadType> readType{ReadType::interpolating};

    /// Has the delay follow its control through a critically damped 5 Hz low-pass.
    Property<bool> smoothing{true};

    void reset() override;
    void propertyChanged(AbstractProperty& property) override;

    /// Whether this and `other`, with the same properties, would turn the same input and control into the same
    /// output from here on.
    [[nodiscard]] bool hasSameStateAs(const DelayLine& other) const;
    /// Takes over the other's ring, smoothing and heads, as if this had run all along. False, and nothing changes,
    /// if this ring has less storage. Allocates nothing.
    [[nodiscard]] bool copyStateFrom(const DelayLine& other);

protected:
    void process(float* out, int numSamples) override;

private:
    static constexpr int noHead = -1;

    /// What running changes beyond the ring, so that comparing and copying a state name it once.
    template <typename Self>
    static auto runningState(Self& self) {
        return std::tie(self.smoothedDelay, self.velocity, self.restartSmoothing, self.heads, self.activeHead,
                        self.headFadePosition);
    }

    void smoothDelayKernel(const float* control, float scale, float longest, float* delays, int numSamples);
    void readInterpolating(const float* delays, float* out, int numSamples);
    void readCrossfading(const float* delays, float* out, int numSamples);

    // From the interpretation and the rate, as of the last reset.
    float samplesPerUnit = 1.0f;
    float wholeRounding = 0.0f; ///< Added before a delay in samples is cut to whole samples.

    double smoothedDelay = 0.0; ///< In samples.
    double velocity = 0.0;
    float smoothingCoefficient = 0.0f;
    bool restartSmoothing = true;

    std::array<int, 2> heads{}; ///< Ring indices.
    int activeHead = noHead;
    int headFadePosition = 0;
};
