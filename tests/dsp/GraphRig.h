#pragma once

#include "dsp/wave/Producer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace graphRig {

using Samples = std::vector<float>;

inline constexpr int blockSize = 256;

/// A signal given as a function of the sample position, or a constant. It counts how often it computes.
class Signal : public wave::Source {
public:
    using Function = std::function<float(int position)>;

    Signal(wave::Environment& environment, Function function) : Source(environment), function(std::move(function)) {}
    Signal(wave::Environment& environment, float value) : Source(environment), value(value) {}

    Function function;
    float value = 0.0f;
    int runs = 0;

private:
    void produce(float* out, int numSamples, wave::Trigger /*trigger*/) override {
        ++runs;
        if (!function)
            return deliverConstant(value, numSamples);
        for (int i = 0; i < numSamples; ++i)
            out[i] = function(static_cast<int>(environment().position()) + i);
    }
};

/// Repeatable white noise in [-1, 1).
inline float noise(int position) {
    auto bits = static_cast<std::uint32_t>(position + 1) * 0x9E3779B9u;
    bits = (bits ^ (bits >> 15)) * 0x85EBCA6Bu;
    return static_cast<float>((bits ^ (bits >> 13)) >> 8) / (1 << 23) - 1.0f;
}

inline float counting(int position) {
    return static_cast<float>(position + 1);
}

inline Samples generate(int count, const Signal::Function& function) {
    Samples samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(function(i));
    return samples;
}

/// Runs one block and returns what `node` delivered.
inline wave::Block step(wave::Producer& node, int numSamples = blockSize) {
    node.environment().nextBlock();
    const wave::Block block = node.pullBlock(numSamples);
    node.environment().process(numSamples);
    return block;
}

/// Lets time pass, in which only the environment's outputs run.
inline void idle(wave::Environment& environment, int numSamples) {
    for (; numSamples > 0; numSamples -= blockSize) {
        environment.nextBlock();
        environment.process(std::min(numSamples, blockSize));
    }
}

/// Renders in blocks whose lengths cycle through `cuts`.
inline Samples render(wave::Producer& node, int count, std::initializer_list<int> cuts = {blockSize}) {
    Samples samples;
    for (std::size_t k = 0; std::ssize(samples) < count; ++k) {
        const int length = std::min(cuts.begin()[k % cuts.size()], count - static_cast<int>(samples.size()));
        const float* block = step(node, length).samples;
        samples.insert(samples.end(), block, block + length);
    }
    return samples;
}

inline Samples renderRagged(wave::Producer& node, int count) {
    return render(node, count, {1, 7, 256, 2, 33, 130, 3, 64});
}

/// Reports the first sample that differs from `expected(index)`.
template <typename Expected>
testing::AssertionResult follows(const Samples& actual, Expected expected, double tolerance = 0.0) {
    for (int i = 0; const float sample : actual) {
        const double wanted = expected(i);
        if (!(std::abs(sample - wanted) <= tolerance))
            return testing::AssertionFailure() << "sample " << i << " is " << sample << ", not " << wanted;
        ++i;
    }
    return testing::AssertionSuccess();
}

} // namespace graphRig
