/*
 * Makes one noise signal, shared by all workloads, and cuts it into blocks for the subclass's
 * `process`. The outputs land in buffers that each block overwrites.
 */
#include "benchmarks/Workload.h"

#include <cmath>
#include <iostream>
#include <random>

namespace {

using Signal = std::array<std::vector<float>, Workload::numChannels>;

Signal makeSignal() {
    constexpr double floorLevel = 0.001; // -60 dB
    constexpr double burstLevel = 0.501; // -6 dB
    constexpr double decayFrames = 0.05 * Workload::sampleRate;
    constexpr int burstPeriodFrames = Workload::sampleRate / 2;

    std::mt19937 random; // the default seed: every run must play the same noise
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Signal signal;
    for (std::vector<float>& channel : signal) {
        for (int frame = 0; frame < Workload::signalFrames; ++frame) {
            // The modulo restarts the burst every 24000 frames. The level begins at 0.502 and
            // after 2400 frames is 0.001 + 0.501 / e, about 0.185.
            const double level = floorLevel + burstLevel * std::exp(-(frame % burstPeriodFrames) / decayFrames);
            channel.push_back(static_cast<float>(level * noise(random)));
        }
    }
    return signal;
}

} // namespace

Workload::Workload(int blockFrames) : blockFrames(blockFrames) {
    outputBlocks.fill(std::vector<float>(blockFrames));
}

void Workload::play() {
    static const Signal signal = makeSignal();
    const Outputs outputs{outputBlocks[0].data(), outputBlocks[1].data()};
    // A remainder shorter than a block would go unplayed. Blocks of 256 and 32 frames divide the
    // 96000 frames exactly, into 375 and 3000 blocks.
    for (int start = 0; start + blockFrames <= signalFrames; start += blockFrames)
        process({&signal[0][start], &signal[1][start]}, outputs, blockFrames);
}

void reportFigure(const std::string& name, double value) {
    std::cout << name << ' ' << value << '\n' << std::flush;
}
