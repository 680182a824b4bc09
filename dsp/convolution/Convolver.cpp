#include "dsp/convolution/Convolver.h"

#include "dsp/convolution/ConvolverStage.h"

#include <algorithm>

Convolver::Convolver(wave::Environment& environment, Kernel& kernel) : Filter(environment), kernel(kernel) {
    initialize();
}

Convolver::~Convolver() = default;

int Convolver::latency() const {
    return kernel.plan().latency();
}

void Convolver::initialize() {
    stage = std::make_unique<ConvolverStage>(environment(), kernel);
    if (kernel.plan().child() != nullptr && latency() > 0) {
        inputDelay.emplace(environment(), latency());
        delayedBlock.resize(environment().maxBlockSize());
    }
    restart();
}

void Convolver::restart() {
    stage->reset(kernel.acquireCurrentVersion());
    if (inputDelay)
        inputDelay->clear();
}

void Convolver::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    kernel.updateOncePerBlock(numSamples);

    const std::int64_t now = environment().position();
    if (expectedPosition != now || now == environment().resetPosition() || !stage->followsPlan())
        restart();
    expectedPosition = now + numSamples;

    const float* delayed = in.samples;
    if (inputDelay) {
        inputDelay->write(in.samples, numSamples);
        inputDelay->read(latency(), delayedBlock.data(), numSamples);
        delayed = delayedBlock.data();
    }

    std::fill_n(out, numSamples, 0.0f);
    stage->process(in.samples, delayed, out, numSamples);
}
