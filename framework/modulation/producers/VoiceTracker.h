#pragma once

#include "dsp/wave/Producer.h"
#include "framework/modulation/ModulationMatrix.h"

/// Runs in every block. It retires the voices that have faded out, and makes a voice at full gain the current one.
class ModulationMatrix::VoiceTracker final : public wave::Source {
public:
    explicit VoiceTracker(ModulationMatrix& matrix);

private:
    void produce(float* out, int numSamples, wave::Trigger trigger) override;
    void retireSilentVoices(int numSamples);
    void switchVoice(int numSamples);

    ModulationMatrix& matrix;
};
