/*
 * Turns property changes into a running or stopped timer. Each change leads to `apply`, which
 * stops everything and starts again from the current properties.
 */
#include "gui/platform/Timer.h"

#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int applyEvent = 0;

} // namespace

Timer::Timer(UserInterface& userInterface) : Component(userInterface) {}

Timer::~Timer() {
    // The window's frame list holds a plain pointer to this timer.
    ui().removeFrameTimer(*this);
}

void Timer::restart() {
    running = false;
    running = true;
}

void Timer::fire() {
    if (running)
        fired.fire(this);
}

void Timer::propertyChanged(AbstractProperty& /*property*/) {
    apply();
}

void Timer::handlePostedEvent(int code) {
    if (code == applyEvent)
        apply();
}

void Timer::apply() {
    if (!ui().isUIThread()) {
        ui().postToUIThread(*this, applyEvent);
        return;
    }
    ui().removeFrameTimer(*this);
    stopPlatformTimer();
    // The platform timer also serves a frame-synced timer when the window has no frame clock.
    if (running && interval >= 1 && !(frameSynced && ui().addFrameTimer(*this)))
        startPlatformTimer();
}

} // namespace gui
