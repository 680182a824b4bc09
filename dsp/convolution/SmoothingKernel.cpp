/*
 * Computes a window in two tasks and asks for a new one when a control moves. `update` compares
 * the controls with `wanted`; the first task copies `wanted`, writes the shape and adds it up, and
 * the second divides by that sum. They share `sum`, so the first has to finish before the second
 * runs.
 */
#include "dsp/convolution/SmoothingKernel.h"

#include "core/math/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

/// Writes the window.
class SmoothingKernel::UpdateTask : public Convolver::UpdateTask {
public:
    explicit UpdateTask(SmoothingKernel& kernel) : kernel(kernel) {}

    // Covers the longest kernel whatever the window's length; granules past `version->length`
    // write nothing.
    void prepare() override { numGranules = kernel.plan().maxKernelLength(); }

    /// The controls may move on while the work lasts, but a version is made from one state of them.
    void start() override {
        settings = kernel.wanted;
        version->length = std::min(settings.windowLength, numGranules);
        kernel.sum = 0.0;
    }

    void run(int firstGranule, int count) override {
        for (int i = firstGranule; i < std::min(firstGranule + count, version->length); ++i) {
            version->samples[i] = static_cast<float>(shapeValue(settings, i));
            // Adds the rounded float, so the sum is that of the very values `NormalizeTask`
            // divides.
            kernel.sum += version->samples[i];
        }
    }

private:
    SmoothingKernel& kernel;
    Settings settings;
};

/// Scales the window to a sum of 1. One that has no sum to speak of becomes a rectangle.
class SmoothingKernel::NormalizeTask : public Convolver::UpdateTask {
public:
    explicit NormalizeTask(const SmoothingKernel& kernel) : kernel(kernel) {}

    void prepare() override { numGranules = kernel.plan().maxKernelLength(); }

    void run(int firstGranule, int count) override {
        // A NaN sum fails this test as well and gives the rectangle, 1 / 4 per sample for a length
        // of 4.
        const bool hasSum = std::abs(kernel.sum) > FLT_EPSILON;
        for (int i = firstGranule; i < std::min(firstGranule + count, version->length); ++i)
            version->samples[i] = static_cast<float>(hasSum ? version->samples[i] / kernel.sum : 1.0 / version->length);
    }

private:
    const SmoothingKernel& kernel;
};

namespace {

constexpr double msPerSecond = 1000.0;

/// Stretches both sides of a position in (0, 1) so that `peak` lands on 0.5. With the peak at
/// either end, only one flank is left.
double centredOn(double peak, double x) {
    // Keeps the divisions below from a zero divisor: a peak of 0 maps x to 0.5 to 1, and a peak of
    // 1 to 0 to 0.5.
    if (std::abs(peak) <= FLT_EPSILON || std::abs(peak - 1.0) <= FLT_EPSILON)
        return (1.0 - peak + x) / 2.0;
    // With the peak at 0.25, x = 0.125 gives 0.25 and x = 0.5 gives 2/3.
    return (x >= peak ? (x - peak) / (1.0 - peak) + 1.0 : x / peak) / 2.0;
}

double curve(SmoothingKernel::Shape shape, double t, double smoothing) {
    const double fromPeak = std::abs(t - 0.5);
    switch (shape) {
    case SmoothingKernel::Shape::triangle:
        return 0.5 - fromPeak * smoothing;
    case SmoothingKernel::Shape::polynome:
        return 1.0 - 4.0 * fromPeak * fromPeak * smoothing;
    case SmoothingKernel::Shape::sine:
        return (std::cos(2.0 * std::numbers::pi * smoothing * fromPeak) + 1.0) * 0.5;
    case SmoothingKernel::Shape::classic:
        break;
    }
    // A ramp cut off at `smoothing`: with 0.5 it is flat from t = 0.125 to 0.875.
    return std::abs(smoothing) <= FLT_EPSILON ? 1.0 : std::min(2.0 * (0.5 - fromPeak) / smoothing, smoothing);
}

} // namespace

SmoothingKernel::SmoothingKernel(wave::Environment& environment, const ConvolverPartition& plan)
    : Kernel(environment, plan),
      window(environment, 0.0f, 0.0f, static_cast<float>(plan.kernelLength() * msPerSecond / environment.sampleRate())),
      offset(environment, 0.5f), power(environment, 0.0f), smoothing(environment, 0.0f) {
    addVersionTask(std::make_unique<UpdateTask>(*this));
    addVersionTask(std::make_unique<NormalizeTask>(*this));
}

void SmoothingKernel::propertyChanged(AbstractProperty& /*property*/) {
    // `update` does not compare the shape, so a change of it is recorded and requested here.
    wanted.shape = shape;
    requestUpdate();
}

void SmoothingKernel::update(int numSamples) {
    const auto newest = [numSamples](const FloatParameterBus& bus) { return bus.pull(numSamples)[numSamples - 1]; };
    const int windowSamples = truncateToInt(double{newest(window)} * environment().sampleRate() / msPerSecond);
    // The length stays between 1 and the longest kernel: 10 ms at 48 kHz gives 481 samples if the
    // plan has room for them.
    const Settings settings{.shape = shape,
                            .windowLength = 1 + std::clamp(windowSamples, 0, plan().maxKernelLength() - 1),
                            .offset = newest(offset),
                            .power = newest(power),
                            .smoothing = newest(smoothing)};

    const auto moved = [&](float Settings::*control) {
        return !(std::abs(settings.*control - wanted.*control) <= FLT_EPSILON);
    };
    // `wanted` starts with a length of 0 and `settings` has at least 1, so the first call requests
    // a version.
    if (settings.windowLength != wanted.windowLength || moved(&Settings::offset) || moved(&Settings::power) ||
        moved(&Settings::smoothing)) {
        wanted = settings;
        requestUpdate();
    }
    Kernel::update(numSamples);
}

double SmoothingKernel::shapeValue(const Settings& settings, int index) {
    if (settings.windowLength <= 1)
        return 1.0;
    // Dividing by the length plus one keeps the position off 0 and 1: a length of 3 gives 0.25,
    // 0.5 and 0.75, which an offset of 0.5 leaves as they are.
    const double t = centredOn(1.0 - settings.offset, (index + 1.0) / (settings.windowLength + 1.0));
    const double value = curve(settings.shape, t, settings.smoothing);
    return settings.power == 0.0f ? value : std::pow(value, 1.0 + 3.0 * settings.power);
}
