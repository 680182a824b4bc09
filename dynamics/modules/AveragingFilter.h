#pragma once

#include "core/object/Property.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/Filter.h"

#include <vector>

/// The power mean of the input over a sliding window, with the signs kept: the plain mean for a power of 1, a
/// signed root mean square for 2. Samples from before the last reset count as 0.
///
/// A running sum, so the cost does not grow with the window; any power but 1 adds two calls of `std::pow` per
/// sample. Allocates only when the host's sample rate rises.
class AveragingFilter : public wave::Filter {
public:
    static constexpr float minPower = 0.1f;
    static constexpr float maxPower = 10.0f;

    AveragingFilter(wave::Environment& environment, float maximumWindowMs);

    LimitedProperty<float> power{1.0f, minPower, maxPower};
    FloatParameterBus window; ///< Milliseconds; the window is one sample longer.

    void reset() override;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    [[nodiscard]] int ringSize() const { return static_cast<int>(ring.size()); }

    /// The stored value `age` samples before the newest.
    [[nodiscard]] double stored(int age) const;
    void append(float value);
    void setWindowLength(int samples);

    float maximumWindowMs;
    std::vector<float> ring; ///< The samples raised to the power.
    int writePosition = 0;
    int filled = 0;
    int length = 0; ///< How many of the newest samples are in the sum.
    double sum = 0.0;
};
