#pragma once

#include "core/object/Property.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/RunList.h"
#include "dsp/wave/AlignedBuffer.h"
#include "dsp/wave/Block.h"
#include "dsp/wave/Component.h"

#include <cstdint>

/// Plays one channel of a `BiquadFilter`: a cascade whose coefficients follow a schedule, blended
/// with the dry signal by a weight schedule and by the 20 ms fade that switches it on and off.
///
/// Per block: `beginBlock`, fill both schedules, `run`, read `result`. Allocates only at construction.
class BiquadProcessor : public wave::Component {
public:
    /// What the sections remember when they start again after a pause.
    enum class ResetMode { silence, firstSample };

    /// How two channels run in one pass.
    enum class LinkMode { alone, sharedSchedule, ownSchedules };

    explicit BiquadProcessor(wave::Environment& environment);

    Property<ResetMode> resetMode{ResetMode::silence};

    /// This block's sections, at most `BiquadCascade::maxSections` to a record, and the share of the
    /// filtered signal in the output. The lengths of each list add up to the block's.
    RunList<BiquadCoefficients> coefficientRuns;
    RunList<float> weightRuns;

    /// If set, a gain for each sample of the dry signal.
    const float* dryGain = nullptr;

    /// Starts the fade; jumps instead if nothing has played since the last discontinuity.
    void setEnabled(bool enable);

    [[nodiscard]] bool isFullyOff() const { return enabledWeight == 0.0f && rampRemaining == 0; }
    [[nodiscard]] bool isFullyOn() const { return enabledWeight == 1.0f && rampRemaining == 0; }

    /// Ends the fade and has the sections cleared before they next run.
    void reset();

    /// Has the sections start afresh, by `resetMode`, when they next run.
    void restart();

    void beginBlock(const wave::Block& in, int numSamples);
    void run();

    /// In place of all that while fully off: the result is `in`.
    void bypass(const wave::Block& in);

    /// Runs this processor and `partner` in one pass. With a shared schedule, the partner follows
    /// this one's schedules and dry gain.
    void runLinked(BiquadProcessor& partner, LinkMode mode);

    /// The output block, or the input block itself if there was nothing to compute.
    [[nodiscard]] const wave::Block& result() const { return resultBlock; }

private:
    enum class PendingReset { none, byResetMode, clear };

    [[nodiscard]] bool passesThrough(const RunList<float>& weights) const {
        return isFullyOff() || weights.isConstantAt(0.0f);
    }
    [[nodiscard]] float enabledTarget() const { return enabledState ? 1.0f : 0.0f; }

    void advanceRamp(std::int64_t samples);
    void passThrough(const float* gain);
    void prepareCascade();
    void filterPair(BiquadProcessor& partner, const RunList<BiquadCoefficients>& partnerRuns);
    void finishFiltering(const RunList<float>& weights, const float* gain);
    void blend(int start, int count, float weight, const float* gain);

    BiquadCascade cascade;
    PendingReset resetPending = PendingReset::clear;

    bool enabledState = true;
    float enabledWeight = 1.0f;
    float rampStep = 0.0f;
    int rampRemaining = 0;
    std::int64_t rampClock = 0; ///< The position up to which the fade has been accounted for.

    wave::Block input;
    wave::Block resultBlock;
    AlignedFloatBuffer output;
    int blockLength = 0;
};
