#pragma once

#include "framework/modulation/VoiceMatrix.h"
#include "framework/modulation/producers/TargetProducer.h"

/// A target's value in one voice: the global part plus the per-voice slots.
class ModulationMatrix::VoiceMatrix::TargetController final : public TargetProducer {
public:
    TargetController(const ModulationMatrix& matrix, const Target& target, Scope& scope);

private:
    Signal compute(int numSamples) override;

    const Target& target;
    GlobalProducer& globalProducer;
    Scope& scope;
};
