#pragma once

#include "dsp/wave/Producer.h"

#include <vector>

class LevelMeter;

/// Runs the meters of one environment as a single node of the meters' order, so that a block costs one call for
/// them all, and not a node for each. They measure and publish what they would on their own.
///
///     MeterGroup meters{environment};
///     meters.add(inputMeter);
///     meters.add(outputMeter);
///
/// Audio thread. Allocates only while meters join.
class MeterGroup final : public wave::Source {
public:
    explicit MeterGroup(wave::Environment& environment);

    /// The meter must lie in this environment and live as long as the group. It stops running as a node of its own,
    /// and restarts with the group's environment.
    void add(LevelMeter& meter);

    void reset() override;

private:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;

    std::vector<LevelMeter*> meters;
};
