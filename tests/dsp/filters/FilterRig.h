#pragma once

#include "dsp/wave/Filter.h"
#include "dsp/wave/Input.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>
#include <vector>

/// An environment with one input, which plays signals through nodes block by block.
struct FilterRig {
    using Signal = std::vector<float>;
    static constexpr int maxBlockSize = 256;

    explicit FilterRig(float rate = 44100.0f) { environment.setSampleRate(rate); }

    /// Plays `in` and writes what each of the `nodes` delivers, pulled in that order. Does not allocate.
    void play(std::span<const float> in, std::span<wave::Producer* const> nodes, std::span<Signal> outs,
              int blockSize) {
        const int length = static_cast<int>(in.size());
        for (int start = 0; start < length; start += blockSize) {
            const int count = std::min(blockSize, length - start);
            environment.nextBlock();
            input.setSource(&in[start], count);
            for (std::size_t i = 0; i < nodes.size(); ++i)
                std::copy_n(nodes[i]->pullBlock(count).samples, count, &outs[i][start]);
            environment.process(count);
        }
    }

    std::vector<Signal> renderAll(const std::vector<wave::Producer*>& nodes, const Signal& in,
                                  int blockSize = maxBlockSize) {
        std::vector<Signal> outs(nodes.size(), in);
        play(in, nodes, outs, blockSize);
        return outs;
    }

    /// Connects `filter` to the input and plays `in` through it.
    Signal render(wave::Filter& filter, const Signal& in, int blockSize = maxBlockSize) {
        filter.input = &input;
        return renderAll({&filter}, in, blockSize).front();
    }

    /// True if `filter` hands on the very samples of its input.
    bool passesByPointer(wave::Filter& filter) {
        render(filter, noise(maxBlockSize));
        return filter.current().samples == input.current().samples;
    }

    /// The level in dB at `hz` of a system with this impulse response.
    [[nodiscard]] double responseDb(const Signal& impulseResponse, double hz) const {
        return 20.0 * std::log10(std::abs(spectrumAt(impulseResponse, hz / environment.sampleRate())));
    }

    static std::complex<double> spectrumAt(std::span<const float> signal, double cyclesPerSample) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi * cyclesPerSample);
        std::complex<double> sum;
        for (std::size_t i = signal.size(); i > 0; --i)
            sum = sum * step + double{signal[i - 1]};
        return sum;
    }

    /// The impulse is the second sample, since some filters start their memory from the first.
    static Signal impulse(int length) {
        Signal signal(length);
        signal[1] = 1.0f;
        return signal;
    }

    static Signal noise(int length, unsigned seed = 1) {
        std::mt19937 random{seed};
        Signal signal(length);
        std::ranges::generate(signal, [&] { return static_cast<float>(random() % 2001) / 1000.0f - 1.0f; });
        return signal;
    }

    /// NaN if either signal has one.
    static double largestDifference(std::span<const float> a, std::span<const float> b) {
        double largest = 0.0;
        for (std::size_t i = 0; i < a.size() && !std::isnan(largest); ++i)
            largest = std::max(std::abs(double{a[i]} - b[i]), largest);
        return largest;
    }

    wave::Environment environment{maxBlockSize};
    wave::Input input{environment};
};
