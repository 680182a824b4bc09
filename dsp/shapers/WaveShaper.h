#pragma once

#include <memory>

/// Maps every sample through a static saturation curve c: y = c((k |x|)^power)^(1 / power) / k,
/// with the sign of x, where k is 1 for positive samples and `bias` for negative ones.
///
/// This class works sample by sample with the C runtime's functions; `createWaveShaper` gives a
/// vector form where there is one. It keeps no state.
class WaveShaper {
public:
    enum class TransferFunction {
        arcTan,
        exp,
        divAbs,
        divRootSquare,
        tanHyperbolic,
        errorFunction,
        sine,
        polynomeOrder2,
        polynomeOrder3,
        polynomeOrder4,
        polynomeOrder5,
        tube,
        triode,
        rectify,
    };
    static constexpr int transferFunctionCount = static_cast<int>(TransferFunction::rectify) + 1;

    explicit WaveShaper(TransferFunction function, float power = 1.0f, float bias = 1.0f)
        : function_(function), power_(power), bias_(bias) {}
    virtual ~WaveShaper() = default;

    [[nodiscard]] static float evaluate(float x, TransferFunction function, float power, float bias);
    [[nodiscard]] float evaluate(float x) const { return evaluate(x, function_, power_, bias_); }

    /// Both arrays have room for `numSamples` taken up to a multiple of four. They may be the same.
    virtual void process(const float* in, float* out, int numSamples) const;

private:
    TransferFunction function_;
    float power_;
    float bias_;
};

/// A shaper with power 1 and bias 1 that runs the vector kernel of its curve.
template <void (*kernel)(const float*, float*, int)>
class WaveShaperVec final : public WaveShaper {
public:
    explicit WaveShaperVec(TransferFunction function) : WaveShaper(function) {}

    void process(const float* in, float* out, int numSamples) const override { kernel(in, out, numSamples); }
};

/// The fastest shaper for `function`, with power 1 and bias 1.
[[nodiscard]] std::unique_ptr<WaveShaper> createWaveShaper(WaveShaper::TransferFunction function);
