#pragma once

#include "dsp/filters/GenericFilter.h"

#include <vector>

/// The filtering behind a `GenericFilter`. It cuts a block into segments over which the controls
/// count as steady; a subclass designs each segment and filters the block.
class GenericFilter::FilterUnit : public wave::Component {
public:
    explicit FilterUnit(wave::Environment& environment);
    FilterUnit(const FilterUnit&) = delete;
    FilterUnit& operator=(const FilterUnit&) = delete;
    virtual ~FilterUnit() = default;

    /// Set by the node before every run.
    Property<Response> response{Response::lowPass};
    Property<Slope> slope{Slope::db12};

    [[nodiscard]] virtual bool supportsResponse(Response candidate) const = 0;
    [[nodiscard]] virtual bool supportsSlope(Slope candidate) const = 0;

    /// Forgets the signal.
    virtual void reset() {}

    void run(const float* in, float* out, const Controls& controls, int numSamples);

protected:
    /// Called before the first segment of each block is designed.
    virtual void updateSlope() {}
    virtual void setSegmentCoefficients(int segment, float log2Hz, float resonance) = 0;
    virtual void process(const float* in, float* out) = 0;

    /// The lengths of this block's segments, which add up to the block's. Reserved for the worst case.
    std::vector<int> segmentLengths;
};
