#pragma once

#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/Filter.h"

/// Bends a control signal along a curve through (0, 0) and (1, 1) that sags further as the strength s grows.
/// Constant inputs are computed once per block and give a constant output.
class TransferCurveProcessor : public wave::Filter {
public:
    enum class Function {
        exp,   ///< (e^(kx) - 1) / (e^k - 1) with k = 15 s + 0.01
        power, ///< x^(15 s + 1), and 0 for x <= 0
    };

    explicit TransferCurveProcessor(wave::Environment& environment)
        : Filter(environment), strength(environment, 1.0f) {}

    Property<Function> function{Function::exp};

    /// 0 to 1.
    FloatParameterBus strength;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
};
