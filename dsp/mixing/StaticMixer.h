#pragma once

#include "dsp/wave/Producer.h"

#include <vector>

/// Sums signals with plain, unsmoothed gains. Every connected input is pulled, whatever its gain; a sum of
/// constant inputs is computed once and marked constant.
class StaticMixer : public wave::Source {
public:
    struct Input {
        float gain = 0.0f;
        wave::Producer* producer = nullptr; ///< Null: the entry is skipped.
    };

    explicit StaticMixer(wave::Environment& environment) : Source(environment) {}

    /// The owner writes the entries itself.
    std::vector<Input> inputs;

    void resizeInputs(int count = 2) { inputs.resize(static_cast<std::size_t>(count)); }

protected:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;
};
