/*
 * Turns a series of extremes into a fast peak, a held peak and a maximum. `update` feeds each
 * value to all three; a more extreme one is taken at once, and after its hold time a reading falls
 * through `fall`. "Higher" means more extreme by the detection throughout, so the same code serves
 * gain reduction. Time is counted in samples per reading, in `elapsed`.
 */
#include "dsp/metering/MeterBallistics.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t fastPeak = LevelSource::fastPeak;
constexpr std::size_t heldPeak = LevelSource::heldPeak;
constexpr std::size_t maximumPeak = LevelSource::maximumPeak;

} // namespace

bool MeterBallistics::isAtRest() const {
    // The maximum is left out because it doesn't fall, and would keep the meter from coming to
    // rest.
    return levels[fastPeak] == settings.rest() && levels[heldPeak] == settings.rest();
}

void MeterBallistics::update(float value, std::int64_t numSamples) {
    // Set before the readings move, so the held peak is already frozen in the update that
    // overloads.
    latched = latched || value > settings.latchLevel;
    for (std::size_t index = 0; index < levels.size(); ++index)
        updateReading(index, value, numSamples);
}

void MeterBallistics::updateReading(std::size_t index, float value, std::int64_t numSamples) {
    elapsed[index] += numSamples;
    const bool falls = index == fastPeak || (index == heldPeak && !latched);
    // After so long an update the value counts as rest for the falling readings; the maximum still
    // gets the real value.
    if (falls && numSamples > settings.longestUpdate) {
        value = settings.rest();
        if (index == heldPeak)
            secondaryHold = value;
    }

    // An equal value doesn't renew the hold, but `fall` doesn't go past it either.
    if (isHigher(value, levels[index])) {
        levels[index] = clamped(value);
        elapsed[index] = 0;
    } else if (falls && elapsed[index] > settings.holdSamples[index]) {
        fall(index, value, numSamples);
    } else if (index == heldPeak) {
        const int hold = settings.holdSamples[heldPeak];
        // Remembers the most extreme value from the second half of the hold, as a successor. With
        // a hold of 96000 samples that is from 48001 to 95999.
        if (elapsed[heldPeak] > hold / 2 && elapsed[heldPeak] < hold)
            secondaryHold = higher(value, secondaryHold);
    }
}

void MeterBallistics::fall(std::size_t index, float value, std::int64_t numSamples) {
    float fallen = higher(value, levels[index] + static_cast<float>(numSamples) * settings.fallPerSample[index]);
    // A remembered peak beyond the fallen level takes over with a fresh hold, instead of the
    // reading sinking past it.
    if (index == heldPeak && isHigher(secondaryHold, fallen)) {
        elapsed[heldPeak] = 0;
        fallen = std::exchange(secondaryHold, settings.rest());
    }
    levels[index] = clamped(fallen);
}

void MeterBallistics::release() {
    latched = false;
    // One sample past the hold, so the held peak starts falling with the next update. The maximum
    // drops at once.
    elapsed[heldPeak] = std::int64_t{settings.holdSamples[heldPeak]} + 1;
    levels[maximumPeak] = settings.rest();
    secondaryHold = settings.rest();
}

void MeterBallistics::restart() {
    secondaryHold = settings.rest();
    elapsed.fill(0);
    levels[fastPeak] = settings.rest();
    // A latched overload survives a restart: the held peak and the maximum stay, and just the fast
    // peak goes to rest.
    if (!latched)
        levels.fill(settings.rest());
}

void MeterBallistics::clampReadings() {
    for (float& level : levels)
        level = clamped(level);
}

bool MeterBallistics::isHigher(float a, float b) const {
    return settings.detection == LevelSource::Detection::highest ? a > b : a < b;
}

float MeterBallistics::clamped(float value) const {
    // Should the floor lie above the ceiling, the ceiling wins.
    return std::min(std::max(value, settings.floor), settings.ceiling);
}
