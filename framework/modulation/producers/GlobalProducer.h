#pragma once

#include "framework/modulation/producers/TargetProducer.h"

/// The part of a target that all voices share: its base value, or silence for a signal input, plus its global slots.
class ModulationMatrix::GlobalProducer final : public TargetProducer {
public:
    GlobalProducer(const ModulationMatrix& matrix, Target& target) : TargetProducer(matrix), target(target) {}

private:
    Signal compute(int numSamples) override;

    Target& target;
};
