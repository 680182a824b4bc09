#include "framework/modulation/producers/TargetProducer.h"

void ModulationMatrix::TargetProducer::produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    soleSource = nullptr;
    if (beingPulled) {
        // Feedback through a source that does not declare its dependencies, which the cycle check cannot see. This
        // node is left without a sole source, since a relay would close the loop.
        deliver(environment().silence());
        return;
    }

    beingPulled = true;
    const Signal signal = compute(numSamples);
    beingPulled = false;

    deliver(signal.block);
    if (soleSource)
        relay(*soleSource);
    else if (signal.atRest)
        rest(numSamples);
    else
        endShortcut();
}
