// The effect's audio and MIDI.

#include "hosts/vst2/Vst2PluginAdapter.h"

#include "hosts/SampleRates.h"
#include "product/NoctaPlugin.h"
#include "product/NoctaProcessor.h"

#include <algorithm>

namespace {

// A longer block than the scratch buffers hold is accumulated in pieces.
constexpr std::intptr_t minScratchFrames = 256;
constexpr std::intptr_t maxScratchFrames = 1 << 16;

/// The main inputs and the side chain.
constexpr std::size_t maxInputs = std::size_t{2} * GenericPluginBase::maxChannels;

template <typename Buffer>
std::span<Buffer> buffersOf(Buffer* array, int count) {
    return {array, array ? static_cast<std::size_t>(count) : 0};
}

} // namespace

void Vst2PluginAdapter::setSampleRate(float rate) {
    if (!isUsableSampleRate(rate))
        return;
    // The processor first: a host that hears of a new latency may resume the effect there and then.
    processor().setSampleRate(rate);
    plugin().setSampleRate(rate);
}

void Vst2PluginAdapter::setBlockSize(std::intptr_t frames) {
    for (std::vector<float>& buffer : scratch)
        buffer.resize(static_cast<std::size_t>(std::clamp(frames, minScratchFrames, maxScratchFrames)));
}

void Vst2PluginAdapter::resume() {
    processor().reset();
    // A reset makes a change of timing that waited at once, and a host reads the delay as it resumes, before the
    // model's queue could tell it. The news that follows then finds nothing new.
    if (plugin().hasEventQueue())
        descriptor_.initialDelay = processor().getLatency();
    host_.wantEvents();
}

void Vst2PluginAdapter::startProcess() {
    // A host reads no delay here, and may call this on the audio thread: it hears of a new one from the model's queue.
    processor().reset();
}

void Vst2PluginAdapter::processEvents(const vst2::EventList& list) {
    for (const vst2::Event* event : buffersOf(list.events(), std::max(list.numEvents, 0))) {
        if (event && event->type == vst2::Event::midiType) {
            const auto& bytes = event->midiData;
            processor().queueMidiEvent({bytes[0], bytes[1], bytes[2], event->deltaFrames});
        }
    }
}

void Vst2PluginAdapter::processReplacing(const float* const* inputs, float* const* outputs, int frames) {
    processPiece(inputs, outputs, frames, true);
}

void Vst2PluginAdapter::processPiece(const float* const* inputs, float* const* outputs, int frames, bool isLastPiece) {
    if (frames < 0)
        return;

    // A host may pass the main input's buffer for a side chain that is not connected.
    const int numChannels = descriptor_.numOutputs;
    const bool hasSideChainPins = inputs && descriptor_.numInputs > numChannels;
    processor().setSideChainConnected(!hasSideChainPins || inputs[numChannels] != inputs[0]);

    const Vst2Host::Transport transport = host_.getTransport();
    processor().updateTransport(transport.tempoBpm, transport.positionBeats);
    processor().processPiece(buffersOf(inputs, descriptor_.numInputs), buffersOf(outputs, numChannels), frames,
                             isLastPiece);
}

void Vst2PluginAdapter::process(const float* const* inputs, float* const* outputs, int frames) {
    const auto sources = buffersOf(inputs, descriptor_.numInputs);
    const auto sums = buffersOf(outputs, descriptor_.numOutputs);
    std::array<const float*, maxInputs> pieceInputs{};
    std::array<float*, GenericPluginBase::maxChannels> pieceOutputs{};
    std::ranges::transform(scratch, pieceOutputs.begin(), [](std::vector<float>& buffer) { return buffer.data(); });

    for (int start = 0, length = 0; start < frames; start += length) {
        length = std::min(frames - start, static_cast<int>(scratch.front().size()));
        std::ranges::transform(sources, pieceInputs.begin(),
                               [start](const float* source) { return source ? source + start : nullptr; });
        processPiece(pieceInputs.data(), pieceOutputs.data(), length, start + length >= frames);

        for (std::size_t channel = 0; channel < sums.size(); ++channel) {
            if (float* sum = sums[channel])
                std::transform(sum + start, sum + start + length, pieceOutputs[channel], sum + start, std::plus());
        }
    }
}
