/*
 * Crossfades between inputs by giving each its own gain, headed for 1 on the selected input and
 * for 0 on the others, and summing those still heard. New connections and property changes both go
 * through `applySelection`, which ends the environment's shortcuts before it moves a gain.
 * `produce` advances the gains and then pulls only inputs that are fading or on.
 */
#include "dsp/mixing/Router.h"

#include "dsp/mixing/BlockSum.h"

Router::Router(wave::Environment& environment, int numInputs)
    : Source(environment),
      inputs(static_cast<std::size_t>(numInputs), Input{FloatParameter{environment, 1.0f, wave::OwnBuffer::no}}) {}

void Router::setInput(int index, wave::Producer* producer) {
    inputs[static_cast<std::size_t>(index)].source = producer;
    applySelection(index, 0.0f);
}

void Router::propertyChanged(AbstractProperty& /*property*/) {
    // A new `rampMs` comes here too, and sets the same targets again.
    for (int i = 0; i < numInputs(); ++i)
        applySelection(i, rampMs);
}

void Router::finishFade() {
    if (isSettled())
        return;
    environment().endShortcuts();
    for (Input& input : inputs)
        input.gain.finishRamp();
}

void Router::applySelection(int index, float fadeMs) {
    // Whoever kept a block that was relayed through here must ask again.
    environment().endShortcuts();
    inputs[static_cast<std::size_t>(index)].gain.setValue(index == selection ? 1.0f : 0.0f, fadeMs);
}

void Router::produce(float* out, int numSamples, wave::Trigger /*trigger*/) {
    BlockSum sum{out, numSamples};
    int numHeard = 0;
    wave::Producer* fullyOn = nullptr;
    for (auto& [gain, source] : inputs) {
        gain.catchUp(numSamples);
        if (gain.isRamping()) {
            // Fades are rare, so they share the environment's scratch block, which is free after the pull.
            const wave::Block signal = pullOrSilence(source, environment(), numSamples);
            gain.renderInto(environment().scratch(), numSamples);
            sum.add(signal, wave::Block{environment().scratch(), false});
            ++numHeard;
        } else if (gain.target() != 0.0f) {
            // A resting gain is 0 or 1 here, so the signal is added unscaled.
            sum.add(pullOrSilence(source, environment(), numSamples));
            ++numHeard;
            fullyOn = source;
        }
    }
    deliver(sum.result(environment().silence()));
    // A fading input counts as heard but leaves `fullyOn` null, so only a lone input at full gain
    // is relayed.
    if (numHeard == 1 && fullyOn)
        relay(*fullyOn);
}
