#pragma once

#include "core/object/Property.h"
#include "dsp/wave/MultiProducer.h"

/// Converts a pair of signals between left/right and mid/side, with mid = (L + R) / 2 and side = (R - L) / 2.
class MidSideConverter : public wave::MultiProducer {
public:
    enum class Conversion { pass, leftRightToMidSide, midSideToLeftRight };

    explicit MidSideConverter(wave::Environment& environment, Conversion initial = Conversion::pass)
        : MultiProducer(environment, 2), conversion(initial) {}

    Property<Conversion> conversion;

    /// Left or mid, and right or side. An open input is silent.
    wave::Producer* inputA = nullptr;
    wave::Producer* inputB = nullptr;

    /// Connects input A (index 0) or B.
    void setInput(int index, wave::Producer* producer) { (index == 0 ? inputA : inputB) = producer; }

protected:
    void processOutputs(std::span<float* const> out, int numSamples, wave::Trigger trigger) override;
};
