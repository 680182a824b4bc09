#pragma once

#include "core/settings/DisplayPreferences.h"
#include "gui/windows/Handles.h"

#include <cstdint>
#include <optional>

namespace gui {

/// How often the render thread wakes, and on which of its passes it draws.
struct FrameRhythm {
    /// 60, 30 or 20 frames a second by `mode`. On a display whose refresh period is known, one pass for each refresh.
    static FrameRhythm choose(GraphicsAccelerationMode mode, std::optional<double> refreshPeriodMs);

    double passPeriodMs = 0.0;
    int passesPerFrame = 1;
};

/// Times the passes of the render thread by the desktop compositor's clock, or by its own where there is none.
///
/// Every wait ends at once when the wake event is set.
class FramePacer {
public:
    explicit FramePacer(HANDLE wakeEvent);

    /// Starts a pass, and returns whether it is one that draws.
    bool beginPass();

    /// Waits until the compositor has taken its last frame, so that the next is shown whole and on time. False if
    /// the wake event cut the wait short.
    bool waitForSwap();

    /// Sleeps for the rest of the period.
    void endPass();

private:
    using Ticks = std::int64_t;

    struct Timing {
        Ticks verticalBlank;
        Ticks refreshPeriod;
        double refreshPeriodMs;
    };

    std::optional<Timing> queryTiming() const;
    bool waitForNewBlank(Timing& timing);
    bool waitPastBlank(const Timing& timing);
    bool sleepMs(double milliseconds) const;
    double msSince(Ticks start) const;

    HANDLE wake;
    SystemLibrary compositor{L"Dwmapi.dll"};
    FARPROC getTimingInfo = compositor.find<FARPROC>("DwmGetCompositionTimingInfo");
    double msPerTick;
    FrameRhythm rhythm;
    int passesSinceFrame = 0;
    Ticks lastBlank = 0;
    /// When the work now under way began.
    Ticks workStart = 0;
    /// Of this pass's period, what drawing and lateness have used up.
    double spentMs = 0.0;
};

} // namespace gui
