#include "product/NoctaStereoLinker.h"

#include "product/Routing.h"

#include <algorithm>

NoctaProcessor::NoctaStereoLinker::Path::Path(wave::Environment& environment, int numChannels, PropertyOwner* listener)
    : mix(0.0f, listener), mixer(environment, numChannels), level(environment), selector(environment, 2) {
    mixer.operation = Mixer::Operation::maxMagnitude;
    level.input = &mixer;
    level.gain.setRange(0.0f, maxGain);
    connectSwitch(selector, mixer, level);
}

NoctaProcessor::NoctaStereoLinker::NoctaStereoLinker(wave::Environment& environment, NoctaProcessor& processor)
    : AbstractStereoLinker(environment) {
    for (int channel = 0; channel < processor.getNumChannels(); ++channel) {
        Path& path = paths.emplace_back(environment, processor.getNumChannels(), static_cast<PropertyOwner*>(this));
        (channel == 0 ? processor.leftSideChainLevel : processor.rightSideChainLevel).addTarget(path.level.gain);
        (channel == 0 ? processor.leftSideChainMix : processor.rightSideChainMix).bind(path.mix);
    }
    modes.bindTo(processor);
}

void NoctaProcessor::NoctaStereoLinker::setInput(int channel, wave::Producer* source) {
    for (Path& path : paths)
        path.mixer.input(channel).setSignal(source);
}

void NoctaProcessor::NoctaStereoLinker::processOutputs(std::span<float* const> /*out*/, int numSamples,
                                                       wave::Trigger /*trigger*/) {
    // In mono the two are one.
    deliver(0, paths.front().selector.pullBlock(numSamples));
    deliver(1, paths.back().selector.pullBlock(numSamples));
}

void NoctaProcessor::NoctaStereoLinker::propertyChanged(AbstractProperty& /*property*/) {
    for (Path& path : paths) {
        setSwitch(path.selector, modes.expertMode);
        path.mixer.operation = modes.isAuditioning() ? Mixer::Operation::add : Mixer::Operation::maxMagnitude;
        setChannelGains(path);
    }
}

void NoctaProcessor::NoctaStereoLinker::setChannelGains(Path& path) const {
    const bool isStereo = paths.size() > 1;
    const float mix = modes.expertMode && isStereo ? path.mix.get() : 0.0f;
    const bool blend = modes.isAuditioning();

    path.mixer.input(0).assign(blend ? (1.0f - mix) / 2 : 1.0f - std::max(mix, 0.0f));
    if (isStereo)
        path.mixer.input(1).assign(blend ? (1.0f + mix) / 2 : 1.0f + std::min(mix, 0.0f));
}
