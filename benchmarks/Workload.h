#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Something whose cost is measured by playing the benchmark's signal through it: stereo white noise at -60 dB,
/// with a burst at -6 dB every half second that decays with a time constant of 50 ms.
class Workload {
public:
    static constexpr int numChannels = 2;
    static constexpr int sampleRate = 48000;
    static constexpr int usualBlockFrames = 256;
    /// Two seconds: a whole number of bursts, and of blocks.
    static constexpr int signalFrames = 2 * sampleRate;

    explicit Workload(int blockFrames);
    Workload(const Workload&) = delete;
    Workload& operator=(const Workload&) = delete;
    virtual ~Workload() = default;

    /// Plays the whole signal once, block by block.
    void play();

protected:
    using Inputs = std::array<const float*, numChannels>;
    using Outputs = std::array<float*, numChannels>;

    virtual void process(const Inputs& inputs, const Outputs& outputs, int numFrames) = 0;

private:
    int blockFrames;
    std::array<std::vector<float>, numChannels> outputBlocks;
};

/// A workload under the name by which `table.awk` knows its figure.
struct NamedWorkload {
    std::string name;
    std::function<std::unique_ptr<Workload>()> make;
};

/// Prints one line of a benchmark program's output.
void reportFigure(const std::string& name, double value);
