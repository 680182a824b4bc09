#pragma once

#include "framework/modulation/VoiceMatrix.h"
#include "framework/modulation/producers/TargetProducer.h"

#include <cstdint>

/// A target's value in one voice: the global part plus the per-voice slots. A global part at rest is kept, and not
/// pulled again until the matrix changes.
class ModulationMatrix::VoiceMatrix::TargetController final : public TargetProducer {
public:
    TargetController(const ModulationMatrix& matrix, const Target& target, Scope& scope);

private:
    Signal compute(int numSamples) override;
    const Signal& pullGlobal(int numSamples) {
        if (!global.atRest || globalEra != environment().shortcutEra() || numSamples > globalLength)
            pullGlobalAgain(numSamples);
        return global;
    }
    void pullGlobalAgain(int numSamples);

    const Target& target;
    GlobalProducer& globalProducer;
    Scope& scope;
    Signal global;
    std::uint64_t globalEra = 0; ///< The environment's era in which `global` was pulled; no era is 0.
    int globalLength = 0;
};
