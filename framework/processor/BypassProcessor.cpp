#include "framework/processor/BypassProcessor.h"

#include "dsp/kernels/Float4.h"

using BypassProcessor = GenericPluginProcessor::BypassProcessor;

namespace {

/// out = wet + amount x (out - wet). `out` is the host's, so it has no padding to run into.
void crossfade(const float* wet, const float* amount, float* out, int frames) {
    const auto mix = [](auto from, auto to, auto position) { return from + position * (to - from); };
    int i = 0;
    for (; i + simd::lanes <= frames; i += simd::lanes)
        simd::store(out + i, mix(simd::load(wet + i), simd::load(out + i), simd::load(amount + i)));
    for (; i < frames; ++i)
        out[i] = mix(wet[i], out[i], amount[i]);
}

} // namespace

BypassProcessor::BypassProcessor(GenericPluginProcessor& processor)
    : processor(processor), amount(processor.environment, 0.0f), delayLines{DelayRingBuffer(processor.environment),
                                                                            DelayRingBuffer(processor.environment)} {}

void BypassProcessor::reserve(int maxLatency) {
    for (DelayRingBuffer& line : delayLines)
        line.setMaxDelay(maxLatency);
}

void BypassProcessor::processBlock(Inputs inputs, Outputs outputs, int offset, int frames, std::uint32_t& status) {
    wave::Environment& environment = processor.environment;
    updateDelayLines();
    environment.nextBlock();
    const bool resuming = processor.isBypassRequested() != bypassed && toggleBypass();
    takeResetRequest();
    advanceCountdown(frames);

    const wave::Block mix = amount.pull(frames);
    // Only now, since a reset ends every ramp that has not been rendered after it.
    if (resuming)
        environment.reset();

    writeDelayLines(inputs, offset, frames);
    const bool inputIsSilent = (status & inputsSilent) != 0;
    const bool dryIsSilent = countSilence(inputIsSilent, frames);
    const bool fullyDry = mix.isConstantAt(1.0f);
    const bool graphRuns = (!fullyDry || rampPending) && countTail(inputIsSilent, frames);
    if (graphRuns || !dryIsSilent)
        status &= ~outputsSilent;

    // Everything reads the inputs before anything writes the outputs, which may be the same buffers.
    Blocks processed{};
    if (graphRuns)
        processor.getOutputPointers(std::span(processed).first(outputs.size()), frames);
    environment.process(frames, graphRuns ? wave::ProcessMode::compute : wave::ProcessMode::advanceOnly);

    const bool wetOnly = mix.isConstantAt(0.0f);
    for (std::size_t channel = 0; channel < outputs.size(); ++channel) {
        if (!outputs[channel])
            continue;
        if (processed[channel] && wetOnly)
            std::copy_n(processed[channel], frames, outputs[channel] + offset);
        else
            writeOutput(delayLines[channel], processed[channel], mix, outputs[channel] + offset, frames);
    }
    delayFadePosition = std::min(delayFadePosition + frames, delayFadeFrames);
}

void BypassProcessor::updateDelayLines() {
    const int length = std::min(processor.getLatency(), delayLines[0].maxDelay());
    if (length == delayLength)
        return;

    // The lines hold the input for the largest latency, so the dry signal glides to its new place without a gap.
    previousDelayLength = delayLength;
    delayLength = length;
    delayFadeFrames = std::max(static_cast<int>(delayFadeMs * 0.001f * processor.environment.sampleRate()), 1);
    delayFadePosition = delayLines[0].written().empty() ? delayFadeFrames : 0;
    framesToDrain = std::max(framesToDrain, std::max(previousDelayLength, delayLength));
}

void BypassProcessor::clearDelayLines() {
    for (DelayRingBuffer& line : delayLines)
        line.clear();
    framesToDrain = 0;
    delayFadePosition = delayFadeFrames;
}

bool BypassProcessor::toggleBypass() {
    bypassed = !bypassed;
    if (bypassed) {
        rampPending = false;
        amount.setValue(1.0f, crossfadeMs);
        return false;
    }
    // Until the fade to the dry signal has ended, the graph runs; lifted before that, the bypass turns the fade round
    // where it stands, and goes back at the pace it came.
    if (amount.isRamping()) {
        rampPending = false;
        amount.setValue(0.0f, crossfadeMs * amount.currentValue());
        return false;
    }
    countdown = processor.getLatency();
    rampPending = countdown > 0;
    if (!rampPending)
        amount.setValue(0.0f, crossfadeMs);
    return true;
}

void BypassProcessor::takeResetRequest() {
    if (!resetRequested.load() || !resetRequested.exchange(false))
        return;

    rampPending = false;
    amount.setValue(bypassed ? 1.0f : 0.0f);
    amount.finishRamp();
    clearDelayLines();
}

void BypassProcessor::advanceCountdown(int frames) {
    if (!rampPending)
        return;

    if (countdown > 0) {
        countdown -= frames;
    } else {
        amount.setValue(0.0f, crossfadeMs);
        rampPending = false;
    }
}

void BypassProcessor::writeDelayLines(Inputs inputs, int offset, int frames) {
    // A line that is never written reads as silence.
    const int numDryChannels = processor.getFeatures().hasAudioInput ? processor.getNumChannels() : 0;
    for (int channel = 0; channel < numDryChannels; ++channel) {
        const float* input = inputFrom(inputs, channel, offset);
        delayLines[channel].write(input ? input : processor.environment.silence().samples, frames);
    }
}

bool BypassProcessor::countSilence(bool inputIsSilent, int frames) {
    if (!inputIsSilent) {
        framesToDrain = delayLength;
        tailRemaining = notCounting;
        return false;
    }
    const bool drained = framesToDrain == 0;
    framesToDrain = std::max(framesToDrain - frames, 0);
    return drained;
}

bool BypassProcessor::countTail(bool inputIsSilent, int frames) {
    if (!inputIsSilent)
        return true;

    if (tailRemaining == notCounting) {
        const int tail = processor.getTailLength();
        if (tail == endlessTail)
            return true;
        tailRemaining = tail + delayLength;
    }
    const bool sounding = tailRemaining > 0;
    tailRemaining = std::max(tailRemaining - frames, 0);
    return sounding;
}

void BypassProcessor::writeOutput(const DelayRingBuffer& dry, const float* processed, const wave::Block& mix,
                                  float* out, int frames) {
    readDry(dry, out, frames);
    if (processed && !mix.isConstantAt(1.0f))
        crossfade(processed, mix.samples, out, frames);
}

void BypassProcessor::readDry(const DelayRingBuffer& dry, float* out, int frames) {
    dry.read(delayLength, out, frames);
    const int fading = std::min(frames, delayFadeFrames - delayFadePosition);
    if (fading <= 0)
        return;

    float* before = processor.environment.scratch();
    dry.read(previousDelayLength, before, frames);
    const float step = 1.0f / static_cast<float>(delayFadeFrames);
    for (int i = 0; i < fading; ++i) {
        const float share = static_cast<float>(delayFadePosition + i) * step;
        out[i] = before[i] + share * (out[i] - before[i]);
    }
}
