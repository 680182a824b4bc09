#pragma once

#include "gui/platform/Timer.h"

#include <cstdint>

namespace gui {

class WindowsControl;

/// A timer on the window's WM_TIMER messages.
class WindowsTimer : public Timer {
public:
    explicit WindowsTimer(WindowsControl& rootControl);
    ~WindowsTimer() override;

private:
    friend class WindowsControl;

    void startPlatformTimer() override;
    void stopPlatformTimer() override;

    SafePointer<WindowsControl> root;
    /// Given by the window at the first start, and kept.
    std::uintptr_t id = 0;
};

} // namespace gui
