#pragma once

#include "dsp/filters/EQFilter.h"
#include "dsp/mixing/StaticMixer.h"
#include "dsp/wave/MultiProducer.h"
#include "dynamics/DynamicsEngine.h"

/// Splits a signal into two bands, each through two second-order sections: 24 dB per octave.
class DynamicsEngine::CrossoverFilter : public wave::MultiProducer {
public:
    /// Where the low band comes from.
    enum class Processing {
        filters,  ///< The low-passes. The bands add up to an all-pass.
        subtract, ///< The input minus the high band. The bands add up to the input.
    };

    // The outputs.
    static constexpr int lowBand = 0;
    static constexpr int highBand = 1;

    /// Both signals are borrowed.
    CrossoverFilter(wave::Environment& environment, wave::Producer& input, wave::Producer& log2Hz);

    Property<Processing> processing{Processing::filters};

protected:
    void processOutputs(std::span<float* const> out, int numSamples, wave::Trigger trigger) override;

private:
    EQFilter highPass1;
    EQFilter highPass2;
    EQFilter lowPass1;
    EQFilter lowPass2;
    StaticMixer subtractMixer;
};
