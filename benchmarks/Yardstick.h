#pragma once

#include "benchmarks/Workload.h"

/// A textbook scalar gate, the unit in which costs are given. For each channel and sample: a peak follower, a
/// logarithm, a one-pole smoother and an exponential.
class Yardstick final : public Workload {
public:
    Yardstick() : Workload(usualBlockFrames) {}

private:
    struct Channel {
        float peak = 0.0f;
        float gainDb = 0.0f;

        float process(float sample);
    };

    void process(const Inputs& inputs, const Outputs& outputs, int numFrames) override;

    std::array<Channel, numChannels> channels;
};
