#pragma once

#include "dsp/wave/Producer.h"

namespace wave {

/// Copies samples from outside into the graph. The outside array needs neither alignment nor padding.
class Input : public Producer {
public:
    explicit Input(Environment& environment) : Producer(environment) {}

    /// Sets where the next block starts and how many samples lie there. Past them, or with a null source,
    /// the node delivers zeros. It advances only when pulled, so the owner calls this before every block.
    void setSource(const float* samples, int numSamples) {
        source_ = samples;
        remaining_ = numSamples;
    }

    const float* source() const { return source_; }
    int remaining() const { return remaining_; }

protected:
    void produce(float* out, int numSamples, Trigger trigger) override;

private:
    const float* source_ = nullptr;
    int remaining_ = 0;
};

} // namespace wave
