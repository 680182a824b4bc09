#pragma once

#include "core/object/NotifyEvent.h"
#include "gui/controls/Component.h"

namespace gui {

/// Fires an event again and again. Made by `UserInterface::createTimer`.
///
/// Its properties are set under the root lock. A start from another thread than the user interface's takes effect at
/// the window's next 50 ms tick.
class Timer : public Component {
public:
    ~Timer() override;

    Property<bool> running{false, this};
    /// In milliseconds. Below 1 the timer stays stopped.
    Property<int> interval{1000, this};
    /// Fires once a frame instead, on the render thread, if the window has one.
    Property<bool> frameSynced{false, this};

    /// Fired with the `Timer*`.
    NotifyEvent fired;

    /// Starts a whole new interval.
    void restart();
    void stop() { running = false; }

    /// For the platform and the frame clock. Does nothing once stopped; may destroy the timer.
    void fire();

    void propertyChanged(AbstractProperty& property) override;
    void handlePostedEvent(int code) override;

protected:
    explicit Timer(UserInterface& userInterface);

    /// On the user-interface thread. A stop need not follow a start, and the subclass's destructor stops by itself.
    virtual void stopPlatformTimer() = 0;
    virtual void startPlatformTimer() = 0;

private:
    void apply();
};

} // namespace gui
