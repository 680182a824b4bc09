#pragma once

#include "dsp/smoothing/BusGroup.h"
#include "dsp/smoothing/FloatParameterBus.h"
#include "dsp/wave/DelayRingBuffer.h"
#include "dsp/wave/Filter.h"
#include "dynamics/modules/PeakQueue.h"

#include <cstdint>
#include <vector>

/// Running maximum of |input| over the last `hold` milliseconds.
///
/// The largest sample of a window is one of its two ends or a peak in between, so only the peaks are queued. Under
/// a constant hold time it works on four samples at a time, whatever the signal. Allocates only when the host's
/// sample rate rises.
class PeakHold : public wave::Filter {
public:
    PeakHold(wave::Environment& environment, float maximumHoldMs);

    FloatParameterBus hold; ///< Milliseconds.

    void reset() override;

    /// Whether this and `other` would hold the same input alike from here on.
    [[nodiscard]] bool hasSameStateAs(const PeakHold& other) const;
    /// Takes over the state of a peak hold of the same environment, as if it had heard the same input, and tells
    /// whether it could; one with less room than `other` has is not told to be the same.
    [[nodiscard]] bool copyStateFrom(const PeakHold& other);

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    [[nodiscard]] int maximumHoldAt(float sampleRate) const;
    [[nodiscard]] int clampedHold(double samples) const;
    [[nodiscard]] int ageOf(const PeakQueue::Peak& peak) const { return static_cast<int>(now - peak.time); }

    void holdConstant(const float* magnitudes, int holdSamples, float* out, int numSamples);
    void holdVarying(const float* magnitudes, const float* holdMs, float* out, int numSamples);
    float holdSample(const float* magnitude, float delayedMagnitude, int holdSamples);

    /// `delayed` holds the magnitudes of `holdSamples` earlier.
    void holdStretch(const float* magnitudes, const float* delayed, int holdSamples, float* out, int count);
    void renderQueuedPeaks(int holdSamples, int count);
    void queuePeaks(const float* magnitudes, int count);

    float maximumHoldMs;
    BusGroup<1> holdControl;
    /// The hold in samples while it stands still, and the rate for which it was worked out; 0 after anything that may
    /// change the longest hold.
    int constantHold = 0;
    float constantHoldRate = 0.0f;
    std::uint32_t now = 0;
    PeakQueue peaks;
    DelayRingBuffer history;

    /// The magnitudes of the current block, after the last few of the block before.
    AlignedFloatBuffer recentMagnitudes;
    AlignedFloatBuffer queuedMaxima;
    std::vector<PeakQueue::Peak> newPeaks; ///< Room for the peaks that one stretch finds.
};
