/*
 * Borrows one block on the first `take` and returns it to that same environment on destruction.
 */
#include "dsp/wave/BlockStorage.h"

#include "dsp/wave/Environment.h"

namespace wave {

BlockStorage::~BlockStorage() {
    if (samples != nullptr)
        owner->giveBackBlock(samples);
}

void BlockStorage::take(Environment& environment) {
    if (samples != nullptr)
        return;
    owner = &environment;
    samples = environment.takeBlock();
}

} // namespace wave
