#include "framework/processor/BypassProcessor.h"

#include "dsp/kernels/Float4.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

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

/// The same with the wet signal at `levels`, while it fades around a change of latency.
void crossfade(const float* wet, const float* levels, const float* amount, float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float faded = wet[i] * levels[i];
        out[i] = faded + amount[i] * (out[i] - faded);
    }
}

} // namespace

BypassProcessor::BypassProcessor(GenericPluginProcessor& processor)
    : processor(processor),
      amount(processor.environment.maxBlockSize()), delayLines{DelayRingBuffer(processor.environment),
                                                               DelayRingBuffer(processor.environment)},
      processedLevels(processor.environment.maxBlockSize()) {}

void BypassProcessor::MixRamp::setTarget(float value, int frames, bool restart) {
    if (!restart && std::abs(value - target) <= FLT_EPSILON && (frames > 0 || !isRamping()))
        return;
    start = currentValue();
    length = std::max(frames, 0);
    increment = length > 0 ? (value - start) / length : 0.0;
    position = 0;
    target = value;
}

void BypassProcessor::MixRamp::endWithin(int frames) {
    if (length - position > frames)
        setTarget(target, frames, true);
}

wave::Block BypassProcessor::MixRamp::render(int frames) {
    const int moving = std::min(length - position, frames);
    float* out = buffer.data();
    for (int i = 0; i < moving; ++i)
        out[i] = static_cast<float>(start + increment * (position + i));
    std::fill(out + std::max(moving, 0), out + frames, target);
    position += std::max(moving, 0);
    return {out, moving <= 0};
}

int BypassProcessor::fadeFrames(float ms) const {
    return static_cast<int>(ms * 0.001 * processor.environment.sampleRate());
}

int BypassProcessor::framesFor(float ms) const {
    // Before anything was heard since a reset, there is nothing to fade from.
    const wave::Environment& environment = processor.environment;
    return environment.position() == environment.resetPosition() ? 0 : fadeFrames(ms);
}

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
    advanceTimingChange();

    const wave::Block mix = amount.render(frames);
    // Only now, since a reset ends every ramp that has not been rendered after it.
    if (resuming)
        restartGraph(frames);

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
    const float* levels = renderProcessedLevels(frames);
    for (std::size_t channel = 0; channel < outputs.size(); ++channel) {
        float* out = outputs[channel] ? outputs[channel] + offset : nullptr;
        if (!out)
            continue;
        if (processed[channel] && wetOnly && levels)
            std::transform(processed[channel], processed[channel] + frames, levels, out, std::multiplies{});
        else if (processed[channel] && wetOnly)
            std::copy_n(processed[channel], frames, out);
        else
            writeOutput(delayLines[channel], processed[channel], levels, mix, out, frames);
    }
    delayFadePosition = std::min(delayFadePosition + frames, delayFadeFrames);
}

void BypassProcessor::updateDelayLines() {
    // A change during the glide waits for it to end, or the dry signal would jump back to where the glide began.
    const int length = std::min(processor.getLatency(), delayLines[0].maxDelay());
    if (length == delayLength || delayFadePosition < delayFadeFrames)
        return;

    // The lines hold the input for the largest latency, so the dry signal glides to its new place without a gap.
    previousDelayLength = delayLength;
    delayLength = length;
    delayFadeFrames = std::max(fadeFrames(delayFadeMs), 1);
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
        amount.setTarget(1.0f, framesFor(crossfadeMs * (1.0f - amount.currentValue())));
        return false;
    }
    // Until the fade to the dry signal has ended, the graph runs; lifted before that, the bypass turns the fade round
    // where it stands, and goes back at the pace it came.
    if (amount.isRamping()) {
        // While a change of timing fades the processed sound, the dry signal goes on taking its place, and the fade
        // back waits for the new sound.
        rampPending = timingStage != TimingStage::steady;
        countdown = 0;
        if (!rampPending)
            amount.setTarget(0.0f, framesFor(crossfadeMs * amount.currentValue()));
        return false;
    }
    countdown = processor.getLatency() + processor.getSettlingFrames();
    rampPending = countdown > 0;
    if (!rampPending)
        amount.setTarget(0.0f, framesFor(crossfadeMs));
    return true;
}

void BypassProcessor::restartGraph(int frames) {
    wave::Environment& environment = processor.environment;
    // Before anything was heard since a reset, no input has played yet, and the graph starts as a fresh one does.
    const bool inputPlays = environment.position() != environment.resetPosition();
    environment.reset();
    if (!inputPlays)
        return;

    // The graph may take longer than its latency to hear the input whole again. This block is the first of the wait.
    processor.restartedWhileInputPlays();
    if (rampPending)
        countdown = std::max(countdown, processor.getTimingWaitFrames() + processor.getSettlingFrames() - frames);
}

bool BypassProcessor::processedSoundIsUnheard() const {
    // Bypassed, or lifted but still waiting for the graph to fill before the crossfade.
    const bool dryOnly = !amount.isRamping() && amount.currentValue() >= 1.0f && (bypassed || rampPending);
    const wave::Environment& environment = processor.environment;
    return dryOnly || environment.position() == environment.resetPosition() || inputWasSilentThroughTail();
}

bool BypassProcessor::inputWasSilentThroughTail() const {
    // Hosts need not say that their input is silent, so this looks at what the delay lines last took in. Rare enough
    // to read sample by sample: only a change that would otherwise fade or ramp asks.
    const int tail = processor.getTailLength();
    if (tail == endlessTail || !processor.getFeatures().hasAudioInput)
        return false;
    // While the dry signal glides, the longer of its two delays.
    const bool gliding = delayFadePosition < delayFadeFrames;
    const int frames = tail + (gliding ? std::max(delayLength, previousDelayLength) : delayLength);
    const int numChannels = processor.getNumChannels();
    for (int channel = 0; channel < numChannels; ++channel) {
        const DelayRingBuffer& line = delayLines[channel];
        if (frames > line.capacity())
            return false;
        for (int age = 1; age <= frames; ++age) {
            if (line.at(line.writePosition() - age) != 0.0f)
                return false;
        }
    }
    return true;
}

void BypassProcessor::requestTimingChange() {
    if (processedSoundIsUnheard() && timingStage == TimingStage::steady) {
        // A lifted bypass that waits for the graph to fill waits again, for the new timing.
        const bool filling = rampPending && !bypassed;
        processor.makeTimingChange(filling);
        if (filling)
            countdown = processor.getTimingWaitFrames() + processor.getSettlingFrames();
        return;
    }

    switch (timingStage) {
    case TimingStage::steady:
    case TimingStage::fadingIn: {
        timingStage = TimingStage::fadingOut;
        const int fade = std::max(fadeFrames(timingFadeMs), 1);
        processedLevelStep = 1.0f / static_cast<float>(fade);
        // The fade to the dry signal ends with this one, or the two would leave a dip between them. A fade back from
        // the dry signal turns round with it, and starts again once the new sound is whole.
        if (bypassed) {
            amount.endWithin(fade);
        } else if (amount.isRamping()) {
            amount.setTarget(1.0f, static_cast<int>(processedLevel * static_cast<float>(fade)));
            rampPending = true;
            countdown = 0;
        }
        break;
    }
    case TimingStage::waiting: // Silent still: the newest settings start the wait again.
        processor.makeTimingChange(true);
        timingWait = processor.getTimingWaitFrames();
        break;
    case TimingStage::fadingOut: // The newest settings are applied once it is silent.
        break;
    }
}

void BypassProcessor::cancelTimingChange() {
    // Once made, the change has to run its course: the graph already plays the new timing.
    if (timingStage == TimingStage::fadingOut)
        timingStage = TimingStage::fadingIn;
}

void BypassProcessor::advanceTimingChange() {
    if (timingStage == TimingStage::fadingOut && processedLevel <= 0.0f) {
        processor.makeTimingChange(true);
        timingStage = TimingStage::waiting;
        timingWait = processor.getTimingWaitFrames();
    }
}

const float* BypassProcessor::renderProcessedLevels(int frames) {
    if (timingStage == TimingStage::steady)
        return nullptr;

    // The new sound fades in from the frame on which it is whole, wherever that falls in the block.
    float* levels = processedLevels.data();
    for (int i = 0; i < frames; ++i) {
        if (timingStage == TimingStage::waiting && timingWait-- <= 0)
            timingStage = TimingStage::fadingIn;
        const float step = timingStage == TimingStage::fadingOut  ? -processedLevelStep
                           : timingStage == TimingStage::fadingIn ? processedLevelStep
                                                                  : 0.0f;
        processedLevel = std::clamp(processedLevel + step, 0.0f, 1.0f);
        levels[i] = processedLevel;
    }
    if (timingStage == TimingStage::fadingIn && processedLevel >= 1.0f)
        timingStage = TimingStage::steady;
    return levels;
}

void BypassProcessor::takeResetRequest() {
    if (!resetRequested.load() || !resetRequested.exchange(false))
        return;

    // A reset starts from silence anyway: a change of timing that waits is made now.
    if (timingStage == TimingStage::fadingOut)
        processor.makeTimingChange(false);
    timingStage = TimingStage::steady;
    processedLevel = 1.0f;
    rampPending = false;
    amount.setTarget(bypassed ? 1.0f : 0.0f, 0);
    clearDelayLines();
}

void BypassProcessor::advanceCountdown(int frames) {
    // While a change of timing runs, the processed sound is not whole.
    if (!rampPending || timingStage != TimingStage::steady)
        return;

    if (countdown > 0) {
        countdown -= frames;
    } else {
        amount.setTarget(0.0f, framesFor(crossfadeMs * amount.currentValue()));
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

void BypassProcessor::writeOutput(const DelayRingBuffer& dry, const float* processed, const float* levels,
                                  const wave::Block& mix, float* out, int frames) {
    readDry(dry, out, frames);
    if (!processed || mix.isConstantAt(1.0f))
        return;
    if (levels)
        crossfade(processed, levels, mix.samples, out, frames);
    else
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
