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

NoctaProcessor::NoctaStereoLinker::NoctaStereoLinker(wave::Environment& environment, NoctaProcessor& processor, Use use)
    : AbstractStereoLinker(environment), use(use) {
    for (int channel = 0; channel < processor.getNumChannels(); ++channel) {
        Path& path = paths.emplace_back(environment, processor.getNumChannels(), static_cast<PropertyOwner*>(this));
        (channel == 0 ? processor.leftSideChainLevel : processor.rightSideChainLevel).addTarget(path.level.gain);
        (channel == 0 ? processor.leftSideChainMix : processor.rightSideChainMix).bind(path.mix);
    }
    firstPath = &paths.front();
    lastPath = &paths.back();
    modes.bindTo(processor);
}

void NoctaProcessor::NoctaStereoLinker::setInput(int channel, wave::Producer* source) {
    for (Path& path : paths)
        path.mixer.input(channel).setSignal(source);
}

/// Both paths mix the same inputs in the same way, so with the same gains, and none of them moving, they are equal.
bool NoctaProcessor::NoctaStereoLinker::givesEveryChannelTheSame() const {
    if (paths.size() < 2 || alikeEra == environment().shortcutEra())
        return true;
    const auto standsAt = [](const FloatParameterBus& gain, const FloatParameterBus& other) {
        return !gain.parameter().isRamping() && !other.parameter().isRamping() &&
               gain.parameter().target() == other.parameter().target();
    };
    const Path& left = *firstPath;
    const Path& right = *lastPath;
    const bool levelled = left.selector.selection.get() != 0;
    const bool alike = left.selector.selection.get() == right.selector.selection.get() && left.selector.isSettled() &&
                       right.selector.isSettled() && standsAt(left.mixer.input(0), right.mixer.input(0)) &&
                       standsAt(left.mixer.input(1), right.mixer.input(1)) &&
                       (!levelled || standsAt(left.level.gain, right.level.gain));
    if (alike)
        alikeEra = environment().shortcutEra();
    return alike;
}

void NoctaProcessor::NoctaStereoLinker::processOutputs(std::span<float* const> /*out*/, int numSamples,
                                                       wave::Trigger /*trigger*/) {
    // In mono the two are one, and so they are while the paths are alike. The era is also compared here, where it
    // spares the virtual call in every block.
    const wave::Block& left = firstPath->selector.pullBlock(numSamples);
    deliver(0, left);
    if (alikeEra != environment().shortcutEra() && !givesEveryChannelTheSame()) {
        deliver(1, lastPath->selector.pullBlock(numSamples));
        return;
    }
    deliver(1, left);
    // The right path's gains are still heard, so that a change of them glides as it would if the path ran. They
    // stand still, so each pull costs a comparison.
    const Path& right = *lastPath;
    for (int input = 0; input < right.mixer.numInputs; ++input)
        static_cast<void>(right.mixer.input(input).pull(numSamples));
    if (right.selector.selection.get() != 0)
        static_cast<void>(right.level.gain.pull(numSamples));
}

void NoctaProcessor::NoctaStereoLinker::propertyChanged(AbstractProperty& /*property*/) {
    for (Path& path : paths) {
        setSwitch(path.selector, modes.expertMode);
        path.mixer.operation = blends() ? Mixer::Operation::add : Mixer::Operation::maxMagnitude;
        setChannelGains(path);
    }
}

void NoctaProcessor::NoctaStereoLinker::setChannelGains(Path& path) const {
    const bool isStereo = paths.size() > 1;
    const float mix = modes.expertMode && isStereo ? path.mix.get() : 0.0f;
    const bool blend = blends();

    path.mixer.input(0).assign(blend ? (1.0f - mix) / 2 : 1.0f - std::max(mix, 0.0f));
    if (isStereo)
        path.mixer.input(1).assign(blend ? (1.0f + mix) / 2 : 1.0f + std::min(mix, 0.0f));
}
