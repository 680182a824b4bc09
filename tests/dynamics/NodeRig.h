#pragma once

#include "dsp/wave/Environment.h"
#include "dsp/wave/Input.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <span>
#include <vector>

using Signal = std::vector<float>;

/// A signal to play into a graph through a node of its own. Its blocks are never marked constant.
struct Feed {
    wave::Input& node;
    std::span<const float> samples;
};

/// Runs the feeds through to `output`, in blocks of changing, mostly odd lengths unless one length is given.
inline Signal render(wave::Producer& output, std::initializer_list<Feed> feeds, int blockLength = 0) {
    constexpr int lengths[]{256, 1, 61, 255, 3, 130};
    wave::Environment& environment = output.environment();
    const std::size_t total = feeds.begin()->samples.size();
    Signal result;
    for (std::size_t block = 0; result.size() < total; ++block) {
        const int length = std::min(blockLength > 0 ? blockLength : lengths[block % std::size(lengths)],
                                    static_cast<int>(total - result.size()));
        environment.nextBlock();
        for (const Feed& feed : feeds)
            feed.node.setSource(feed.samples.data() + result.size(), length);
        const wave::Block rendered = output.pullBlock(length);
        result.insert(result.end(), rendered.samples, rendered.samples + length);
        environment.process(length);
    }
    return result;
}

inline Signal noise(std::size_t length, float low = -1.0f, float high = 1.0f, unsigned seed = 1) {
    std::mt19937 generator{seed};
    std::uniform_real_distribution<float> distribution{low, high};
    Signal signal(length);
    std::ranges::generate(signal, [&] { return distribution(generator); });
    return signal;
}

/// Each level for `length` samples.
inline Signal steps(std::initializer_list<float> levels, std::size_t length) {
    Signal signal;
    for (const float level : levels)
        signal.insert(signal.end(), length, level);
    return signal;
}

/// NaN if either signal has one.
inline float largestDifference(std::span<const float> a, std::span<const float> b) {
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size() && !std::isnan(largest); ++i)
        largest = std::max(std::abs(a[i] - b[i]), largest);
    return largest;
}

/// An environment at 48 kHz with two inputs.
struct NodeRig {
    static constexpr float rate = 48000.0f;

    NodeRig() { environment.setSampleRate(rate); }

    Signal run(wave::Producer& output, const Signal& signal) { return render(output, {{input, signal}}); }

    wave::Environment environment{256};
    wave::Input input{environment};
    wave::Input control{environment};
};
