#pragma once

#include "framework/processor/GenericPluginProcessor.h"
#include "hosts/vst3/SdkSupport.h"

#include <public.sdk/source/vst/vstbus.h>

#include <array>

/// The channels of one host block, in the places where the processor expects them. A bus that is inactive or missing,
/// and a channel without a buffer, leave a null in their own place, which the processor takes for silence.
class HostBuffers {
public:
    /// Each bus has `numChannels`. The host's buffers are borrowed.
    HostBuffers(const Vst::ProcessData& data, const Vst::BusList& inputBuses, const Vst::BusList& outputBuses,
                int numChannels);

    GenericPluginProcessor::Inputs inputs() const { return std::span(inputChannels).first(numInputs); }
    GenericPluginProcessor::Outputs outputs() const { return std::span(outputChannels).first(numOutputs); }

    /// The host has flagged every input that it passed as silent.
    bool inputsAreSilent() const { return silent; }
    /// The host has passed a buffer on the last input bus.
    bool hasSideChain() const { return lastInputBusConnected; }

    void advance(int frames);

    /// Tells the host, provided that all channels of its bus were written.
    void flagOutputSilence(bool isSilent) const;

private:
    static constexpr std::size_t maxChannels = GenericPluginProcessor::maxChannels;
    static constexpr std::size_t maxInputBuses = 2;

    void addInputBus(const Vst::AudioBusBuffers* bus, int numChannels);

    std::array<const float*, maxInputBuses * maxChannels> inputChannels{};
    std::array<float*, maxChannels> outputChannels{};
    std::size_t numInputs = 0;
    std::size_t numOutputs = 0;
    Vst::AudioBusBuffers* outputBus = nullptr;
    bool silent = true;
    bool lastInputBusConnected = false;
};
