/*
 * Sorts the host's buffers for one block into flat lists of channel pointers, without copying
 * audio. The constructor fills the lists, and `advance` then moves them along as the block is
 * worked through in parts. Silence flags are gathered from the inputs on the way in and set on the
 * output bus at the end.
 */
#include "hosts/vst3/processor/HostBuffers.h"

#include <algorithm>
#include <utility>

namespace {

constexpr Steinberg::uint64 allChannelsSilent = 0xFFFFFFFF;

/// Null unless the bus is active and the host has passed it.
Vst::AudioBusBuffers* findBus(Vst::AudioBusBuffers* passed, int numPassed, const Vst::BusList& buses,
                              std::size_t index) {
    const bool isUsed = passed && std::cmp_less(index, numPassed) && index < buses.size() && buses[index]->isActive();
    return isUsed && passed[index].channelBuffers32 ? &passed[index] : nullptr;
}

float* findChannel(const Vst::AudioBusBuffers* bus, int channel) {
    return bus && channel < bus->numChannels ? bus->channelBuffers32[channel] : nullptr;
}

template <typename Channels>
void advanceAll(Channels& channels, int frames) {
    for (auto& channel : channels) {
        // A null must stay null, as it marks a missing channel.
        if (channel)
            channel += frames;
    }
}

} // namespace

HostBuffers::HostBuffers(const Vst::ProcessData& data, const Vst::BusList& inputBuses, const Vst::BusList& outputBuses,
                         int numChannels)
    : outputBus(findBus(data.outputs, data.numOutputs, outputBuses, 0)) {
    for (std::size_t index = 0; index < std::min(inputBuses.size(), maxInputBuses); ++index)
        addInputBus(findBus(data.inputs, data.numInputs, inputBuses, index), numChannels);

    for (; outputBus && numOutputs < maxChannels && std::cmp_less(numOutputs, outputBus->numChannels); ++numOutputs)
        outputChannels[numOutputs] = outputBus->channelBuffers32[numOutputs];
}

// Every bus takes `numChannels` places, even if it is missing: in stereo the second bus starts at
// place 2. There is room for two buses of `maxChannels`, so `numChannels` may not exceed that.
void HostBuffers::addInputBus(const Vst::AudioBusBuffers* bus, int numChannels) {
    // Starts afresh for each bus, so the last one added decides.
    lastInputBusConnected = false;
    for (int channel = 0; channel < numChannels; ++channel) {
        const float* buffer = findChannel(bus, channel);
        inputChannels[numInputs++] = buffer;
        if (buffer) {
            lastInputBusConnected = true;
            silent = silent && (bus->silenceFlags >> channel & 1) != 0;
        }
    }
}

void HostBuffers::advance(int frames) {
    advanceAll(inputChannels, frames);
    advanceAll(outputChannels, frames);
}

void HostBuffers::flagOutputSilence(bool isSilent) const {
    // If the host's bus has more channels than were listed here, its flags stay as they are.
    if (outputBus && std::cmp_equal(outputBus->numChannels, numOutputs))
        outputBus->silenceFlags = isSilent ? allChannelsSilent : 0;
}
