/*
 * Filters one channel's block by a schedule of coefficients and blends the result with the dry
 * input by a weight schedule and an on/off fade. beginBlock catches up with the fade and empties
 * the schedules, the caller fills them, and run or runLinked filters into the output buffer or,
 * when nothing of the filter would be heard, passes the input through. Restarts are only noted as
 * pending and take effect in prepareCascade, just before the sections run again.
 */
#include "dsp/filters/BiquadProcessor.h"

#include "dsp/wave/Environment.h"

#include <algorithm>
#include <functional>

namespace {

constexpr double fadeSeconds = 0.02;

/// The schedules have room for a change at every fourth sample.
constexpr int shortestRun = 4;

/// A place in a coefficient schedule.
class RunCursor {
public:
    explicit RunCursor(const RunList<BiquadCoefficients>& runs) : runs(runs) {}

    [[nodiscard]] std::span<const BiquadCoefficients> sections() const { return runs.record(run); }
    [[nodiscard]] int samplesLeft() const { return runs.length(run) - played; }

    // Moves on to the next run once this one is used up. The samples must not exceed samplesLeft,
    // or the cursor would step past the end of the run unnoticed.
    void advance(int samples) {
        played += samples;
        if (samplesLeft() == 0) {
            ++run;
            played = 0;
        }
    }

private:
    const RunList<BiquadCoefficients>& runs;
    std::size_t run = 0;
    int played = 0;
};

} // namespace

BiquadProcessor::BiquadProcessor(wave::Environment& environment)
    : Component(environment), coefficientRuns(environment.maxBlockSize() / shortestRun, BiquadCascade::maxSections),
      weightRuns(environment.maxBlockSize() / shortestRun, 1), output(environment.maxBlockSize()) {}

void BiquadProcessor::setEnabled(bool enable) {
    if (enable == enabledState)
        return;
    enabledState = enable;

    const std::int64_t now = environment().position();
    const bool hasPlayed = now != environment().discontinuityMark();
    // At 48000 Hz the fade takes 960 samples, also when it turns round halfway: from a weight of
    // 0.25 down to 0 the step is -0.25 / 960.
    rampRemaining = hasPlayed ? static_cast<int>(environment().sampleRate() * fadeSeconds) : 0;
    if (rampRemaining > 0)
        rampStep = (enabledTarget() - enabledWeight) / static_cast<float>(rampRemaining);
    else
        enabledWeight = enabledTarget();
    rampClock = std::max(rampClock, now);
}

void BiquadProcessor::reset() {
    resetPending = PendingReset::clear;
    advanceRamp(rampRemaining);
}

void BiquadProcessor::restart() {
    // The enumerators rise in strength, so the maximum never weakens a pending clear to a mere
    // restart.
    resetPending = std::max(resetPending, PendingReset::byResetMode);
}

void BiquadProcessor::advanceRamp(std::int64_t samples) {
    rampRemaining -= static_cast<int>(std::clamp<std::int64_t>(samples, 0, rampRemaining));
    // Counting back from the target avoids adding up rounding errors. With nothing remaining the
    // weight is exactly 0 or 1, which the equality tests in isFullyOff and isFullyOn rely on.
    enabledWeight = enabledTarget() - rampStep * static_cast<float>(rampRemaining);
}

void BiquadProcessor::beginBlock(const wave::Block& in, int numSamples) {
    // The fade keeps its pace through blocks in which the node was not pulled.
    const std::int64_t now = environment().position();
    // With the clock at 1000 and the block at 1256, the fade moves on by the 256 samples missed;
    // for adjoining blocks the difference is 0. A discontinuity at or after the clock ends the
    // fade.
    advanceRamp(environment().discontinuityMark() < rampClock ? now - rampClock : rampRemaining);
    rampClock = now + numSamples;

    input = in;
    blockLength = numSamples;
    coefficientRuns.clear();
    weightRuns.clear();
}

void BiquadProcessor::bypass(const wave::Block& in) {
    // The sections do not see this block, so their memory will be out of date when they next run.
    restart();
    resultBlock = in;
}

void BiquadProcessor::run() {
    if (passesThrough(weightRuns)) {
        passThrough(dryGain);
        return;
    }

    prepareCascade();
    int start = 0;
    for (std::size_t run = 0; run < coefficientRuns.size(); ++run) {
        const int length = coefficientRuns.length(run);
        cascade.process(coefficientRuns.record(run), &input[start], &output[start], length);
        start += length;
    }
    finishFiltering(weightRuns, dryGain);
}

void BiquadProcessor::runLinked(BiquadProcessor& partner, LinkMode mode) {
    // With a shared schedule the partner's lists stay empty and this processor's stand in for
    // them. With own schedules the leader is the partner itself, so the maximum below changes
    // nothing.
    const BiquadProcessor& leader = mode == LinkMode::sharedSchedule ? *this : partner;
    if (passesThrough(weightRuns) && partner.passesThrough(leader.weightRuns)) {
        passThrough(dryGain);
        partner.passThrough(leader.dryGain);
        return;
    }

    partner.resetPending = std::max(partner.resetPending, leader.resetPending);
    prepareCascade();
    partner.prepareCascade();
    filterPair(partner, leader.coefficientRuns);
    finishFiltering(weightRuns, dryGain);
    partner.finishFiltering(leader.weightRuns, leader.dryGain);
}

void BiquadProcessor::passThrough(const float* gain) {
    bypass(input);
    // No blend runs here to move the fade along.
    advanceRamp(blockLength);
    if (gain != nullptr) {
        std::transform(input.samples, input.samples + blockLength, gain, output.data(), std::multiplies{});
        resultBlock = {output.data()};
    }
}

void BiquadProcessor::prepareCascade() {
    if (resetPending == PendingReset::none)
        return;
    const bool fromFirstSample = resetPending == PendingReset::byResetMode && resetMode == ResetMode::firstSample;
    cascade.reset(fromFirstSample ? input[0] : 0.0f);
    resetPending = PendingReset::none;
}

void BiquadProcessor::filterPair(BiquadProcessor& partner, const RunList<BiquadCoefficients>& partnerRuns) {
    RunCursor own{coefficientRuns};
    RunCursor other{partnerRuns};
    for (int start = 0; start < blockLength;) {
        // Each stretch ends where either schedule changes. Runs of 32 + 32 against 48 + 16 give
        // stretches of 32, 16 and 16. Both lists must add up to blockLength, or a cursor would
        // leave its list.
        const int length = std::min(own.samplesLeft(), other.samplesLeft());
        BiquadCascade::processPair({cascade, own.sections(), &input[start], &output[start]},
                                   {partner.cascade, other.sections(), &partner.input[start], &partner.output[start]},
                                   length);
        own.advance(length);
        other.advance(length);
        start += length;
    }
}

void BiquadProcessor::finishFiltering(const RunList<float>& weights, const float* gain) {
    cascade.clearIfNotFinite();
    resultBlock = {output.data()};
    if (isFullyOn() && weights.isConstantAt(1.0f))
        return;

    int start = 0;
    for (std::size_t run = 0; run < weights.size(); ++run) {
        blend(start, weights.length(run), weights.record(run).front(), gain);
        start += weights.length(run);
    }
}

void BiquadProcessor::blend(int start, int count, float weight, const float* gain) {
    for (int i = 0; i < count; ++i) {
        const int index = start + i;
        // With 960 samples remaining of a fade-in, sample 0 gets 0 and sample 480 gets 0.5.
        // rampRemaining stays fixed during the loop and is brought up to date after it, ready for
        // the next run.
        const float fade = enabledTarget() - rampStep * static_cast<float>(std::max(rampRemaining - i, 0));
        const float dry = gain != nullptr ? input[index] * gain[index] : input[index];
        output[index] = dry + (output[index] - dry) * weight * fade;
    }
    advanceRamp(count);
}
