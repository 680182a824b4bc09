/*
 * Passes starting and stopping on to the window's control, and does nothing once that is gone.
 */
#include "gui/windows/WindowsTimer.h"

#include "gui/windows/WindowsControl.h"

namespace gui {

WindowsTimer::WindowsTimer(WindowsControl& rootControl) : Timer(rootControl.ui()), root(&rootControl) {}

WindowsTimer::~WindowsTimer() {
    // The base destructor could no longer reach this override.
    WindowsTimer::stopPlatformTimer();
}

void WindowsTimer::startPlatformTimer() {
    if (root)
        root->startTimer(*this);
}

void WindowsTimer::stopPlatformTimer() {
    if (root)
        root->stopTimer(*this);
}

} // namespace gui
