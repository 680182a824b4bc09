#include "dynamics/modules/PeakHold.h"

#include "dsp/kernels/Float4.h"

#include <algorithm>

using simd::Float4;

namespace {

/// Magnitudes kept ahead of a block. Two are needed; a whole group keeps the block aligned.
constexpr int lead = simd::lanes;

/// Below this hold time in samples, stretches are too short to beat working sample by sample.
constexpr int shortestStretch = 16;

/// Whether the sample before this one was a peak: the last before a fall.
bool followsPeak(const float* magnitude) {
    return magnitude[0] < magnitude[-1] && magnitude[-1] >= magnitude[-2];
}

/// As `vectorFill`, in line: a stretch takes only one or two, and the call would cost as much as the stores. It runs on
/// to the end of the last group of four, which a later fill overwrites.
void fill(float value, float* out, int count) {
    simd::transform(out, count, [value] { return Float4{value}; });
}

/// Raises each lane to the largest of those before it. For values that are not negative.
Float4 runningMaximum(Float4 x) {
    x = simd::max(x, simd::shiftedUp<1>(x));
    return simd::max(x, simd::shiftedUp<2>(x));
}

} // namespace

PeakHold::PeakHold(wave::Environment& environment, float maximumHoldMs)
    : Filter(environment), hold(environment, 0.0f, 0.0f, maximumHoldMs), maximumHoldMs(maximumHoldMs),
      holdControl(environment, {&hold}), history(environment), recentMagnitudes(lead + environment.maxBlockSize()),
      queuedMaxima(environment.maxBlockSize() + simd::lanes) {
    // Peaks lie at least two samples apart.
    const int mostNewPeaks = environment.maxBlockSize() / 2 + 1;
    newPeaks.resize(static_cast<std::size_t>(mostNewPeaks));
    environment.addResettable(*this);
    PeakHold::reset();
}

void PeakHold::reset() {
    const float rate = environment().sampleRate();
    const int longest = maximumHoldAt(rate);
    const int longestAfterRise = maximumHoldAt(rate * static_cast<float>(environment().rateHeadroom()));

    // At worst every other sample of a window is a peak, and a new one comes in before the oldest leaves.
    const auto peaksIn = [](int holdSamples) { return holdSamples / 2 + 2; };
    peaks.reset(peaksIn(longest), peaksIn(longestAfterRise));
    history.setMaxDelay(longest);
    history.clear();
    std::fill_n(recentMagnitudes.data(), lead, 0.0f);
    constantHoldRate = 0.0f;
}

bool PeakHold::hasSameStateAs(const PeakHold& other) const {
    return now == other.now && peaks.holdsTheSameAs(other.peaks) && history.holdsTheSameAs(other.history) &&
           std::equal(recentMagnitudes.data(), recentMagnitudes.data() + lead, other.recentMagnitudes.data());
}

bool PeakHold::copyStateFrom(const PeakHold& other) {
    if (!peaks.copyFrom(other.peaks) || !history.copyFrom(other.history))
        return false;
    now = other.now;
    std::copy_n(other.recentMagnitudes.data(), lead, recentMagnitudes.data());
    constantHoldRate = 0.0f; // The ring may have taken another maximum.
    return true;
}

int PeakHold::maximumHoldAt(float sampleRate) const {
    return static_cast<int>(maximumHoldMs * 0.001 * sampleRate);
}

int PeakHold::clampedHold(double samples) const {
    return samples > 0.0 ? static_cast<int>(std::min<double>(samples, history.maxDelay())) : 0;
}

void PeakHold::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const bool holdUnchanged = holdControl.pullUnchanged(numSamples);
    const wave::Block& holdMs = holdControl[0];

    float* magnitudes = recentMagnitudes.data() + lead;
    const auto magnitudeOrZeroForNaN = [](Float4 x) { return simd::max(simd::abs(x), 0.0f); };
    simd::transform(magnitudes, numSamples, magnitudeOrZeroForNaN, in.samples);
    history.write(magnitudes, numSamples);

    bool holdsNothing = false;
    if (holdMs.isConstant) {
        const float rate = environment().sampleRate();
        if (!holdUnchanged || rate != constantHoldRate) {
            constantHold = clampedHold(rate * holdMs[0] * 0.001);
            constantHoldRate = rate;
        }
        holdsNothing = constantHold == 0 && peaks.empty();
        holdConstant(magnitudes, constantHold, out, numSamples);
    } else {
        holdVarying(magnitudes, holdMs.samples, out, numSamples);
    }

    simd::store(magnitudes - lead, simd::load(magnitudes + numSamples - lead));
    // A block that holds nothing forgets whether the magnitude was falling: should the next block hold, a fall at its
    // start makes this block's last magnitude a peak.
    if (holdsNothing)
        recentMagnitudes.data()[lead - 2] = recentMagnitudes.data()[lead - 1];
}

void PeakHold::holdConstant(const float* magnitudes, int holdSamples, float* out, int numSamples) {
    if (holdSamples >= shortestStretch) {
        // Read where they lie unless the ring wraps within the block.
        const float* delayed = history.readInPlace(holdSamples, numSamples);
        if (delayed == nullptr) {
            history.read(holdSamples, out, numSamples);
            delayed = out;
        }
        const int stretch = holdSamples - holdSamples % simd::lanes;
        for (int start = 0; start < numSamples; start += stretch) {
            const int count = std::min(stretch, numSamples - start);
            holdStretch(magnitudes + start, delayed + start, holdSamples, out + start, count);
        }
        return;
    }
    history.read(holdSamples, out, numSamples);
    if (holdSamples > 0 || !peaks.empty()) {
        for (int i = 0; i < numSamples; ++i)
            out[i] = holdSample(magnitudes + i, out[i], holdSamples);
    }
}

void PeakHold::holdVarying(const float* magnitudes, const float* holdMs, float* out, int numSamples) {
    const auto samplesPerMs = static_cast<float>(environment().sampleRate() * 0.001);
    const int blockStart = history.writePosition() - numSamples;
    for (int i = 0; i < numSamples; ++i) {
        const int holdSamples = clampedHold(samplesPerMs * holdMs[i]);
        out[i] = holdSample(magnitudes + i, history.at(blockStart + i - holdSamples), holdSamples);
    }
}

float PeakHold::holdSample(const float* magnitude, float delayedMagnitude, int holdSamples) {
    if (holdSamples > 0 && followsPeak(magnitude))
        peaks.insert({now - 1, magnitude[-1]});
    while (!peaks.empty() && ageOf(peaks.oldest()) > holdSamples)
        peaks.dropOldest();
    ++now;
    return std::max({*magnitude, delayedMagnitude, peaks.empty() ? 0.0f : peaks.oldest().magnitude});
}

// A stretch is no longer than the hold time, so nothing that enters the window during it leaves again: its own
// share of the result is a plain running maximum. `delayed` may be `out`.
void PeakHold::holdStretch(const float* magnitudes, const float* delayed, int holdSamples, float* out, int count) {
    const auto follow = [&](auto withQueued) {
        Float4 highest = magnitudes[-1];
        for (int i = 0; i < count; i += simd::lanes) {
            const Float4 group = runningMaximum(simd::load(magnitudes + i));
            const Float4 earlier = withQueued(simd::load(delayed + i), i);
            simd::store(out + i, simd::max(simd::max(group, highest), earlier));
            highest = simd::max(highest, lastLane(group));
        }
    };
    // A steady input has no peaks, and with none queued their maxima would be zeros, which no magnitude lies below.
    if (peaks.empty()) {
        follow([](Float4 delayedGroup, int /*i*/) { return delayedGroup; });
    } else {
        renderQueuedPeaks(holdSamples, count);
        const float* queued = queuedMaxima.data();
        follow([queued](Float4 delayedGroup, int i) { return simd::max(delayedGroup, simd::load(queued + i)); });
    }

    queuePeaks(magnitudes, count);
    now += static_cast<std::uint32_t>(count);
}

/// Writes the highest queued peak for each of the next samples, and drops those that expire on the way.
void PeakHold::renderQueuedPeaks(int holdSamples, int count) {
    int done = 0;
    for (; !peaks.empty(); peaks.dropOldest()) {
        const int end = std::clamp(holdSamples + 1 - ageOf(peaks.oldest()), done, count);
        fill(peaks.oldest().magnitude, queuedMaxima.data() + done, end - done);
        done = end;
        if (done == count)
            return;
    }
    fill(0.0f, queuedMaxima.data() + done, count - done);
}

/// Only a peak above all later ones is worth queueing. Searched from the end, even noise has just a handful, and each
/// is higher than the one found before it.
void PeakHold::queuePeaks(const float* magnitudes, int count) {
    PeakQueue::Peak* found = newPeaks.data();
    int numFound = 0;
    float highest = 0.0f;
    for (int group = simd::padded(count) - simd::lanes; group >= 0; group -= simd::lanes) {
        const Float4 before = simd::load(magnitudes + group - 1);
        const Float4 isPeak =
            (simd::load(magnitudes + group) < before) & (before >= simd::load(magnitudes + group - 2));
        if (!simd::any(isPeak & (before > highest)))
            continue;
        for (int i = std::min(group + simd::lanes, count) - 1; i >= group; --i) {
            if (followsPeak(magnitudes + i) && magnitudes[i - 1] > highest) {
                highest = magnitudes[i - 1];
                found[numFound++] = {now + static_cast<std::uint32_t>(i) - 1, highest};
            }
        }
    }
    if (numFound == 0)
        return;
    // Queued from the earliest: only the first can displace peaks of earlier blocks, and each later one is lower.
    peaks.insert(found[numFound - 1]);
    for (int k = numFound - 2; k >= 0; --k)
        peaks.append(found[k]);
}
