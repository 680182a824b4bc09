#pragma once

#include "product/NoctaProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

using Signal = std::vector<float>;

inline float decibels(double gain) {
    return static_cast<float>(20 * std::log10(std::abs(gain) + 1e-12));
}

inline float amplitude(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

/// Sets a parameter as a user would type it.
inline void setByText(AbstractPluginParameter& parameter, std::string_view text) {
    const auto value = parameter.textToValue(text);
    if (!value)
        throw std::invalid_argument(std::string(text));
    parameter.setValue(*value, ChangeFlags::fromHost);
}

/// A processor, and signals to play through it. Under the sanitizers, building one costs as much as seconds of audio,
/// so the cases of a table share one and reset it.
struct GateRig {
    using Stereo = std::array<Signal, 2>;

    explicit GateRig(float sampleRate = 48000, int numChannels = 2) : rate(sampleRate), gate(numChannels) {
        gate.setSampleRate(rate);
        gate.setSideChainConnected(true);
    }

    int frames(double seconds) const { return static_cast<int>(seconds * rate); }

    /// A signal whose magnitude never moves.
    Signal steady(double db, double seconds) const { return Signal(frames(seconds), amplitude(db)); }

    Signal sine(double hz, double db, double seconds) const {
        Signal signal = steady(db, seconds);
        for (std::size_t i = 0; i < signal.size(); ++i)
            signal[i] *= static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        return signal;
    }

    /// In place, as most hosts do it. An empty side chain is silent.
    Stereo render(Stereo audio, const Signal& sideChain = {}) {
        const auto channels = static_cast<std::size_t>(gate.getNumChannels());
        const int length = static_cast<int>(audio[0].size());
        for (int start = 0; start < length; start += blockFrames) {
            std::array<const float*, 4> inputs{};
            std::array<float*, 2> outputs{};
            for (std::size_t channel = 0; channel < channels; ++channel) {
                inputs[channel] = outputs[channel] = &audio[channel][start];
                inputs[channels + channel] = sideChain.empty() ? nullptr : &sideChain[start];
            }
            gate.process({inputs.data(), 2 * channels}, {outputs.data(), channels},
                         std::min(blockFrames, length - start));
        }
        return audio;
    }

    Signal render(const Signal& both, const Signal& sideChain = {}) { return render(Stereo{both, both}, sideChain)[0]; }

    /// The peak of a signal's last 50 ms, in dB.
    float finalPeakDb(const Signal& signal) const {
        float peak = 0;
        std::for_each(signal.end() - frames(0.05), signal.end(), [&](float x) { peak = std::max(peak, std::abs(x)); });
        return decibels(peak);
    }

    float rate;
    int blockFrames = 256;
    NoctaProcessor gate;
};
