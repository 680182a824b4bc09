#pragma once

#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/DelayRingBuffer.h"
#include "dsp/wave/Filter.h"

/// The moving mean square, or its root, over a rectangular window.
///
/// The window is a running sum of sub-blocks (single samples unless the owner says otherwise), so the cost per
/// sample does not depend on its length. Changing window or scale restarts the average from zero. Allocates
/// only when the host's rate rises.
class RMSFilter : public wave::Filter, public PropertyOwner {
public:
    enum class Domain { power, amplitude };

    RMSFilter(wave::Environment& environment, float maxWindowMs);

    /// Applied to the input before it is squared.
    Property<float> scale{1.0f, this};
    Property<Domain> domain{Domain::power};

    /// Milliseconds, read once per block. Under one sample nothing is averaged, and the amplitude domain gives
    /// the scaled input with its sign.
    FloatParameterBus window;

    /// Has the output move only once per sub-block of this duration. Resets the filter; may allocate.
    void setSubBlockMs(float milliseconds);

    void reset() override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    int subBlocksIn(float milliseconds) const;
    void restart();
    void passWithoutWindow(const float* in, float* out, int numSamples);
    void averageSamples(const float* in, float* out, int numSamples);
    void averageSubBlocks(const float* in, float* out, int numSamples);

    DelayRingBuffer subBlockSums;
    float maxWindowMs;
    float subBlockMs = 0.0f;
    int subBlockLength = 1;
    int windowCount = 0; ///< Sub-blocks in the window; 0 has it recomputed.
    float normalisation = 0.0f;
    double windowSum = 0.0;
    double subBlockSum = 0.0;
    int subBlockFill = 0;
    float meanSquare = 0.0f;
};
