#pragma once

#include "dsp/wave/DelayFilter.h"

#include <tuple>

/// A delay whose maximum is a time, so its ring follows the sample rate. It offers subclasses a read by whole
/// samples that crossfades when the delay changes.
class DelayLineBase : public wave::DelayFilterBase {
public:
    DelayLineBase(wave::Environment& environment, float maxDelayMs);

    /// Resets the line; a longer maximum allocates.
    virtual void setMaxDelayMs(float milliseconds);
    float maxDelayMs() const { return maxDelayMs_; }

    void reset() override;

protected:
    /// Whether this and `other`, of the same maximum, would read the same from here on.
    [[nodiscard]] bool hasSameStateAs(const DelayLineBase& other) const;
    /// Takes over the other's ring and reading, as if this had run all along. See `copyRingFrom`.
    [[nodiscard]] bool copyStateFrom(const DelayLineBase& other);

    /// A new delay fades in over 200 ms; one that arrives during a fade waits for its end.
    void readStepped(int delaySamples, float* out, int numSamples);

private:
    int maxDelaySamples() const;

    /// What reading changes beyond the ring, so that comparing and copying a state name it once.
    template <typename Self>
    static auto readingState(Self& self) {
        return std::tie(self.previousDelay, self.currentDelay, self.fadePosition, self.fadeLength, self.firstBlock);
    }

    float maxDelayMs_;
    int previousDelay = -1;
    int currentDelay = -1;
    int fadePosition = 0;
    int fadeLength = 0;
    bool firstBlock = true;
};
