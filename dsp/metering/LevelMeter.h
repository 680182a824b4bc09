#pragma once

#include "core/object/Property.h"
#include "core/platform/IntervalTimer.h"
#include "dsp/metering/MeterBallistics.h"
#include "dsp/wave/Producer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace sr {
class ConverterBase;
class ConverterStyleBase;
} // namespace sr

/// Measures one signal of the graph for a display.
///
/// The audio thread reduces each block to its extreme and merges that into one atomic word. The reader (one at
/// a time, through the `LevelSource` functions) takes the word and runs the ballistics; when no audio arrives,
/// the readings fall by its clock. Properties and setters belong to the audio thread, which never touches the
/// reader's state: it publishes settings and leaves requests.
class LevelMeter : public LevelSource, private PropertyOwner {
public:
    enum class LevelDomain { amplitude, decibels, power };

    explicit LevelMeter(wave::Environment& environment);

    Property<Detection> detection_{Detection::highest, this};

    /// A level above 0 freezes the held peak until `reset`, if the ceiling is above 0.
    Property<bool> latchOverloads{true, this};

    Property<LevelDomain> inputDomain{LevelDomain::amplitude, this};
    Property<LevelDomain> outputDomain{LevelDomain::decibels, this};

    /// The range of the readings, in the output domain.
    Property<float> ceiling{6.0f, this};
    Property<float> floor{-90.0f, this};

    Property<float> fastHoldSeconds{0.05f, this};
    Property<float> peakHoldSeconds{2.0f, this};

    /// In units of the output domain per second.
    Property<float> fastFallRate{150.0f, this};
    Property<float> peakFallRate{15.0f, this};

    /// After this long without audio the readings start to fall by the clock.
    Property<float> idleTimeoutMs{100.0f, this};

    /// Measures between the samples too, once `setInterpolator` has supplied the means.
    Property<bool> oversampled{false, this};

    /// A different input restarts the meter; without one it measures nothing.
    void setInput(wave::Producer* producer);
    wave::Producer* input() const { return input_; }

    /// Both are borrowed, and the owner reconfigures the interpolator. Allocates.
    void setInterpolator(sr::ConverterStyleBase& style, sr::ConverterBase& converter);

    /// The audio thread's reset, which the environment calls too: drops what was measured and has the readings
    /// return to rest, but for a latched overload.
    void restart();

    /// The extreme of the block last measured, in the input domain; none after a restart. For the audio thread,
    /// which must not ask for the reader's `level`.
    std::optional<float> latestExtreme() const { return latestExtreme_; }

    /// The meter's node in the graph, an output of `meterOrder` unless the meter has joined a `MeterGroup`.
    wave::Producer& node() { return probe; }

    Detection detection() const override;
    float level(int index) override;
    void reset() override;

private:
    friend class MeterGroup;

    class Probe final : public wave::Source {
    public:
        Probe(wave::Environment& environment, LevelMeter& meter)
            : Source(environment, wave::OwnBuffer::no), meter(meter) {}
        void reset() override { meter.restart(); }

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;

        LevelMeter& meter;
    };

    /// The extreme of the samples that the reader has not taken yet; there are none while the count is 0.
    struct alignas(std::uint64_t) Measured {
        float value = 0.0f;
        int numSamples = 0;
    };

    /// All that the reader needs of the properties.
    struct Settings {
        MeterBallistics::Settings ballistics;
        LevelDomain inputDomain = LevelDomain::amplitude;
        LevelDomain outputDomain = LevelDomain::decibels;
        float restInput = 0.0f; ///< The rest level in the input domain.
        float samplesPerMs = 0.0f;
        float idleTimeoutMs = 0.0f;

        bool convertsToDecibels() const {
            return inputDomain != LevelDomain::decibels && outputDomain == LevelDomain::decibels;
        }
    };
    using SettingsWords = std::array<std::uint32_t, sizeof(Settings) / sizeof(std::uint32_t)>;

    enum Request : unsigned { settingsRequest = 1, clampRequest = 2, restartRequest = 4 };

    void propertyChanged(AbstractProperty& property) override;
    int oversamplingFactor() const;
    void recompute(unsigned request);
    void measure(int numSamples);
    /// For a `MeterGroup`: one loop, into which the measuring is inlined.
    static void measureAll(std::span<LevelMeter* const> meters, int numSamples);
    void publish(Measured block);

    void followRequests();
    void fallByTheClock();
    void apply(float value, std::int64_t numSamples);

    /// Finds the extreme of `count` samples and `start`.
    using Scan = float (*)(const float* samples, int count, float start);

    // The audio thread's. What a block needs of the properties is worked out when they change.
    Probe probe;
    wave::Producer* input_ = nullptr;
    sr::ConverterStyleBase* converterStyle = nullptr;
    sr::ConverterBase* interpolator = nullptr;
    AlignedFloatBuffer scratch;
    std::optional<float> latestExtreme_;
    Scan scan = nullptr;
    int measuredFactor = 1;
    float restInput = 0.0f;
    bool highestCounts = true;
    bool followsFactor = false; ///< Whether the oversampling factor must be watched.

    // Shared. The settings travel word by word: a reader that sees them half changed is asked to look again.
    std::atomic<std::uint64_t> published{0}; ///< A `Measured`, as a plain word, which the compiler keeps in a register.
    std::atomic<unsigned> requests{0};
    std::atomic<Detection> sharedDetection{Detection::highest};
    std::array<std::atomic<std::uint32_t>, std::tuple_size_v<SettingsWords>> sharedSettings{};

    // The reader's.
    Settings settings;
    MeterBallistics ballistics;
    IntervalTimer timer;
    bool idle = false;
};
