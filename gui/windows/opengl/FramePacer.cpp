/*
 * Decides when the render thread draws, swaps and sleeps. A pass runs from beginPass through
 * waitForSwap to endPass, and spentMs gathers the time its work has used, so that the final sleep
 * covers only the remainder. Waiting for the compositor is left out of that sum, because the clock
 * is restarted after it. Without compositor timing, the swap is not delayed and the period follows
 * from the mode alone.
 */
#include "gui/windows/opengl/FramePacer.h"

#include <algorithm>
#include <cmath>

#include <dwmapi.h>

namespace gui {
namespace {

constexpr double msPerSecond = 1000.0;

static_assert(sizeof(DWM_TIMING_INFO) == 292, "Windows answers only for the packed layout, and Wine would not tell");

/// Waits poll once a millisecond, and give up after this many times.
constexpr int mostPolls = 50;

std::int64_t readCounter() {
    LARGE_INTEGER ticks{};
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

double counterPeriodMs() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return msPerSecond / static_cast<double>(frequency.QuadPart);
}

double framesPerSecond(GraphicsAccelerationMode mode) {
    switch (mode & graphicsMode::rateBits) {
    case graphicsMode::openGl30Hz:
        return 30.0;
    case graphicsMode::openGl20Hz:
        return 20.0;
    default:
        return 60.0;
    }
}

} // namespace

FrameRhythm FrameRhythm::choose(GraphicsAccelerationMode mode, std::optional<double> refreshPeriodMs) {
    const double framePeriodMs = msPerSecond / framesPerSecond(mode);
    if (!refreshPeriodMs)
        return {framePeriodMs, 1};
    // Rounds to the nearest count, with halves going down to the faster rate. For 60 frames on a
    // 144 Hz display, 2.4 becomes 2 passes; on a 30 Hz display, 0.5 becomes 0, which the next line
    // raises to 1.
    const double nearestCount = std::ceil(framePeriodMs / *refreshPeriodMs - 0.5);
    return {*refreshPeriodMs, std::max(static_cast<int>(nearestCount), 1)};
}

FramePacer::FramePacer(HANDLE wakeEvent) : wake(wakeEvent), msPerTick(counterPeriodMs()) {
    const auto timing = queryTiming();
    rhythm =
        FrameRhythm::choose(graphicsAccelerationMode, timing ? std::optional(timing->refreshPeriodMs) : std::nullopt);
}

bool FramePacer::beginPass() {
    workStart = readCounter();
    spentMs = 0.0;
    // With two passes per frame, the first returns false and the second draws.
    if (++passesSinceFrame < rhythm.passesPerFrame) {
        Sleep(1);
        return false;
    }
    passesSinceFrame = 0;
    return true;
}

bool FramePacer::waitForSwap() {
    spentMs += msSince(workStart);
    auto timing = queryTiming();
    const bool isUninterrupted = !timing || (waitForNewBlank(*timing) && waitPastBlank(*timing));
    workStart = readCounter();
    return isUninterrupted;
}

void FramePacer::endPass() {
    constexpr double shortestSleepMs = 5.0;
    constexpr double longestSleepMs = 100.0;
    // With a period of 16.7 ms and 4.7 ms used, it sleeps for 12. A pass that overran still sleeps
    // for 5.
    sleepMs(std::clamp(rhythm.passPeriodMs - spentMs - msSince(workStart), shortestSleepMs, longestSleepMs));
}

std::optional<FramePacer::Timing> FramePacer::queryTiming() const {
    // Beyond this a rate is nonsense, and would starve the thread of drawing passes.
    constexpr double shortestRefreshMs = 0.5;

    const auto query = reinterpret_cast<decltype(&DwmGetCompositionTimingInfo)>(reinterpret_cast<void*>(getTimingInfo));
    DWM_TIMING_INFO info{};
    info.cbSize = sizeof info;
    // The numerator is a divisor below, so zero counts as no timing.
    if (query == nullptr || FAILED(query(nullptr, &info)) || info.rateRefresh.uiNumerator == 0)
        return std::nullopt;
    const double periodMs = msPerSecond * info.rateRefresh.uiDenominator / info.rateRefresh.uiNumerator;
    if (periodMs < shortestRefreshMs)
        return std::nullopt;
    return Timing{static_cast<Ticks>(info.qpcVBlank), static_cast<Ticks>(info.qpcRefreshPeriod), periodMs};
}

// Polls while the compositor still names the blank of the previous pass. The caller's timing is
// updated along the way, and if polling runs out, the last answer is used.
bool FramePacer::waitForNewBlank(Timing& timing) {
    for (int poll = 0; poll < mostPolls && timing.verticalBlank == lastBlank; ++poll) {
        const auto latest = queryTiming();
        if (!latest)
            break;
        timing = *latest;
        if (!sleepMs(1.0))
            return false;
    }
    lastBlank = timing.verticalBlank;
    return true;
}

bool FramePacer::waitPastBlank(const Timing& timing) {
    constexpr double swapDelayMs = 6.0;
    constexpr double periodToleranceMs = 0.1;
    constexpr double latenessToleranceMs = 0.5;

    // The compositor may name a blank that is still to come.
    Ticks blank = timing.verticalBlank;
    if (const Ticks now = readCounter(); now < blank) {
        const bool isPlausible =
            std::abs(static_cast<double>(timing.refreshPeriod) * msPerTick - rhythm.passPeriodMs) <= periodToleranceMs;
        const Ticks period = std::max<Ticks>(
            isPlausible ? timing.refreshPeriod : static_cast<Ticks>(rhythm.passPeriodMs / msPerTick), 1);
        // Steps back by whole periods to the latest blank that is not after now. With now at 1000,
        // a blank at 1250 and a period of 100, it goes back 3 periods to 950.
        blank -= ((blank - now - 1) / period + 1) * period;
    }

    // Lateness counts as time spent, so the next sleep is shorter and the thread catches up. At 9
    // ms after the blank, 3 are added.
    if (const double lateMs = msSince(blank) - swapDelayMs; lateMs > latenessToleranceMs)
        spentMs += lateMs;
    for (int poll = 0; poll < mostPolls && msSince(blank) <= swapDelayMs; ++poll) {
        if (!sleepMs(1.0))
            return false;
    }
    return true;
}

/// False if woken.
bool FramePacer::sleepMs(double milliseconds) const {
    // The fraction is cut off, so 12.9 ms waits for 12. A failed wait also counts as woken.
    return WaitForSingleObject(wake, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT;
}

double FramePacer::msSince(Ticks start) const {
    return static_cast<double>(readCounter() - start) * msPerTick;
}

} // namespace gui
