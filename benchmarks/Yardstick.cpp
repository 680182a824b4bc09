/*
 * Turns each sample's followed peak into a gain in decibels, smooths that gain and applies it.
 * Peak and gain persist per channel from block to block.
 */
#include "benchmarks/Yardstick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float thresholdDb = -18.0f;
constexpr float ratio = 4.0f;
constexpr float rangeDb = 30.0f;
constexpr float peakDecay = 0.999f;
constexpr float attackCoefficient = 0.05f;
constexpr float releaseCoefficient = 0.0005f;
constexpr float silence = 1e-9f;
constexpr float nepersPerDb = std::numbers::ln10_v<float> / 20;

} // namespace

float Yardstick::Channel::process(float sample) {
    peak = std::max(std::abs(sample), peak * peakDecay);
    // The small offset keeps the logarithm finite when the peak is zero.
    const float levelDb = 20.0f * std::log10(peak + silence);
    // A level of -20 dB is 2 dB under the threshold and gives -6 dB; from -28 dB down the range
    // limits it to -30 dB.
    const float targetDb = std::clamp((levelDb - thresholdDb) * (ratio - 1.0f), -rangeDb, 0.0f);
    gainDb += (targetDb - gainDb) * (targetDb > gainDb ? attackCoefficient : releaseCoefficient);
    return sample * std::exp(gainDb * nepersPerDb);
}

void Yardstick::process(const Inputs& inputs, const Outputs& outputs, int numFrames) {
    for (int channel = 0; channel < numChannels; ++channel) {
        for (int i = 0; i < numFrames; ++i)
            outputs[channel][i] = channels[channel].process(inputs[channel][i]);
    }
}
