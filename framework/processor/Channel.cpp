/*
 * Ties a channel to its processor, whose list it joins on construction and leaves on destruction.
 */
#include "framework/processor/Channel.h"

using Channel = GenericPluginProcessor::Channel;

Channel::ConnectedSideChainInput::ConnectedSideChainInput(GenericPluginProcessor& processor)
    : Input(processor.getEnvironment()), processor(processor) {}

void Channel::ConnectedSideChainInput::produce(float* out, int numSamples, wave::Trigger trigger) {
    Input::produce(out, numSamples, trigger);
    // The base call has already run, so silence replaces its block unless both conditions hold.
    if (!processor.isSideChainOn() || !processor.isSideChainConnected())
        deliver(environment().silence());
}

// The index is the list's size before joining: 0 for the first channel, 1 for the second.
Channel::Channel(GenericPluginProcessor& processor)
    : processor(processor), index(static_cast<int>(processor.channels.size())), sideChainInput(processor),
      mainInput(processor.getEnvironment()), sideChainSource(processor.getEnvironment()) {
    processor.channels.push_back(this);
}

Channel::~Channel() {
    std::erase(processor.channels, this);
}
