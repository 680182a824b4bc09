/*
 * Computes a target's value in one voice by pulling the global producer's signal and letting the
 * voice's `Scope` add the per-voice slots to it. A target that is all global passes the global
 * signal through untouched.
 */
#include "framework/modulation/producers/TargetController.h"

#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/producers/GlobalProducer.h"
#include "framework/modulation/producers/Scope.h"

ModulationMatrix::VoiceMatrix::TargetController::TargetController(const ModulationMatrix& matrix, const Target& target,
                                                                  Scope& scope)
    : TargetProducer(matrix), target(target), globalProducer(matrix.getGlobalProducer(target.getIndex())),
      scope(scope) {}

void ModulationMatrix::VoiceMatrix::TargetController::pullGlobalAgain(int numSamples) {
    global = globalProducer.pullSignal(numSamples);
    globalEra = environment().shortcutEra();
    globalLength = numSamples;
}

auto ModulationMatrix::VoiceMatrix::TargetController::compute(int numSamples) -> Signal {
    const Signal& global = pullGlobal(numSamples);
    if (target.isAllGlobal())
        return global;
    // The sum below is still needed, since `produce` delivers it before it sets up the relay.
    setSoleSource(scope.findRelayedSource(target, Slot::State::perVoice, numSamples));
    return scope.addSlots(global, target, Slot::State::perVoice, numSamples);
}
