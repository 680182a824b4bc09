#pragma once

#include "framework/modulation/producers/TargetProducer.h"

/// A target's value for the plug-in as a whole: that of the current voice, raised towards every other active
/// voice that is higher by as much as that voice's gain says.
class ModulationMatrix::GlobalTargetController final : public TargetProducer {
public:
    GlobalTargetController(const ModulationMatrix& matrix, const Target& target);

private:
    Signal compute(int numSamples) override;

    const Target& target;
    AlignedFloatBuffer combined;
};
