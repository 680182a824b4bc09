#pragma once

#include "dsp/metering/LevelSource.h"

#include <array>
#include <cstdint>

/// How the three readings of a meter rise, hold and fall. "Rising" is towards the extreme that counts, so on a
/// gain-reduction meter it is downwards. Time is counted in samples.
class MeterBallistics {
public:
    struct Settings {
        LevelSource::Detection detection = LevelSource::Detection::highest;
        float floor = 0.0f;
        float ceiling = 0.0f;
        std::array<float, 2> fallPerSample{}; ///< Signed; of the fast and the held peak, like the hold times.
        std::array<int, 2> holdSamples{};

        /// An update that covers more samples than this is a backlog, too old to show as a peak.
        int longestUpdate = 0;

        /// A value above this freezes the held peak until `release`.
        float latchLevel = 0.0f;

        float rest() const { return detection == LevelSource::Detection::highest ? floor : ceiling; }
    };

    Settings settings;

    float reading(int index) const { return levels[static_cast<std::size_t>(index)]; }
    bool isAtRest() const;

    /// Takes the extreme `value` of the last `numSamples` samples.
    void update(float value, std::int64_t numSamples);

    /// Unfreezes the held peak, lets it fall at once and forgets the maximum.
    void release();

    /// Returns the readings to rest, but for those that show a latched overload.
    void restart();

    /// Brings the readings inside a changed range.
    void clampReadings();

private:
    void updateReading(std::size_t index, float value, std::int64_t numSamples);
    void fall(std::size_t index, float value, std::int64_t numSamples);
    bool isHigher(float a, float b) const;
    float higher(float a, float b) const { return isHigher(a, b) ? a : b; }
    float clamped(float value) const;

    std::array<float, LevelSource::numReadings> levels{};
    std::array<std::int64_t, LevelSource::numReadings> elapsed{}; ///< Since each reading last rose.
    float secondaryHold = 0.0f; ///< The peak of the second half of the hold time, where the fall pauses again.
    bool latched = false;
};
