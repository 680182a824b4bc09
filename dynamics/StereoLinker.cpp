#include "dynamics/StereoLinker.h"

DefaultStereoLinker::DefaultStereoLinker(wave::Environment& environment)
    : AbstractStereoLinker(environment), mixer(environment, maxChannels) {
    mixer.operation = Mixer::Operation::maxMagnitude;
}

void DefaultStereoLinker::setInput(int channel, wave::Producer* source) {
    mixer.input(channel).setSignal(source);
}

void DefaultStereoLinker::processOutputs(std::span<float* const> /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    // A mixer that computes never marks its block constant, but a detector that hears nothing saves all its work by
    // knowing.
    const auto isConstant = [this](int channel) {
        const wave::Producer* signal = mixer.input(channel).signal();
        return signal == nullptr || signal->outputIsConstant();
    };
    wave::Block linked = mixer.pullBlock(numSamples);
    linked.isConstant = isConstant(0) && isConstant(1);
    for (int channel = 0; channel < maxChannels; ++channel)
        deliver(channel, linked);
}
