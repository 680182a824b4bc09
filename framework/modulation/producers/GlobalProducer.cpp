/*
 * Starts from the target's base value, or from silence at audio rate, and lets the global scope
 * add the slots in global state, whichever voice is current.
 */
#include "framework/modulation/producers/GlobalProducer.h"

#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/Scope.h"

auto ModulationMatrix::GlobalProducer::compute(int numSamples) -> Signal {
    Scope& scope = *matrix.globalScope;
    const wave::Block base = target.isAudioRate() ? environment().silence() : target.pullBase(numSamples);
    setSoleSource(scope.findRelayedSource(target, Slot::State::global, numSamples));
    return scope.addSlots({base, base.isConstant}, target, Slot::State::global, numSamples);
}
