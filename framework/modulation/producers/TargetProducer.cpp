#include "framework/modulation/producers/TargetProducer.h"

void ModulationMatrix::TargetProducer::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    if (isAtRest(numSamples)) {
        deliver(restingBlock);
    } else if (beingPulled) {
        // Feedback through a source that does not declare its dependencies, which the cycle check cannot see.
        deliver(environment().silence());
    } else {
        beingPulled = true;
        deliver(relayed && isCurrent() ? relayed->pullBlock(numSamples) : recompute(numSamples));
        beingPulled = false;
    }
}

wave::Block ModulationMatrix::TargetProducer::recompute(int numSamples) {
    relayed = nullptr;
    const Signal signal = compute(numSamples);
    computedRevision = matrix.revision;
    restingBlock = signal.block;
    restingLength = signal.atRest ? numSamples : 0;
    return signal.block;
}
