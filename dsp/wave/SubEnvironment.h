#pragma once

#include "dsp/wave/Environment.h"

namespace wave {

/// The oversampled part of a graph: it runs at a whole multiple of its parent's rate, and its parent drives it.
class SubEnvironment : public Environment {
public:
    static constexpr int maxFactor = 4;

    explicit SubEnvironment(Environment& parent);
    ~SubEnvironment() override;

    /// Sets the factor and with it the rate, so a change resets this environment's nodes and ends the shortcuts here
    /// and in the parent. They have reserved for the highest factor, which makes this safe on the audio thread.
    /// The converters double or double twice, so only 1, 2 and 4 are taken; false, and nothing changes, for others.
    bool setFactor(int factor);

    int factor() const { return factor_; }
    Environment& parent() const { return parent_; }
    int rateHeadroom() const override;

    void process(int numSamples, ProcessMode mode = ProcessMode::compute) override;

private:
    Environment& parent_;
    int factor_ = 1;
};

} // namespace wave
