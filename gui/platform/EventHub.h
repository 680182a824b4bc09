#pragma once

#include "core/platform/CriticalSection.h"
#include "core/queue/LockFreeQueue.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace gui {

class Component;

/// When, and on which thread, a posted event is delivered. Either way the root lock is held.
enum class EventQueue {
    /// Before the next frame, by the render thread; or at the window's next 50 ms tick if that comes first.
    frame,
    /// At the next 50 ms tick, on the user-interface thread.
    uiThread
};

/// Carries events from any thread to a window's listeners and components.
///
/// It is shared so that a drain survives a listener that destroys the window:
///
///     const auto hub = ui.eventHub();
///     hub->drain(EventQueue::frame);
///     hub->drain(EventQueue::uiThread);
class EventHub {
public:
    class Listener {
    public:
        virtual void handleEvent(int code, int argument) = 0;

        /// An empty text hides the hint.
        virtual void showHelpHint(const std::string& text) = 0;

    protected:
        ~Listener() = default;
    };

    /// On the user-interface thread.
    void addListener(Listener& listener);
    void removeListener(Listener& listener);

    /// Posts to the listeners, from any thread, without locking or allocating. False if the queue is full.
    bool post(int code, int argument, EventQueue queue);

    /// Delivers what is queued, each event to the last added listener first. Stops when the window is destroyed.
    void drain(EventQueue queue);

private:
    friend class UserInterface;

    struct Event {
        std::int32_t code = 0;
        std::int32_t argument = 0;
    };

    struct ComponentEvent {
        Component* component = nullptr;
        int code = 0;
    };

    struct Channel {
        LockFreeQueue events{LockFreeQueue::parameterQueueNodes};
        /// Guarded by `componentLock`. A marker among the `events` says that there are some.
        std::deque<ComponentEvent> componentEvents;
    };

    Channel& channel(EventQueue queue) { return channels[static_cast<std::size_t>(queue)]; }
    void post(Component& component, int code, EventQueue queue);
    void cancel(const Component& component);
    void deliverToComponents(Channel& from);
    void deliverToListeners(Event event);
    void showHelpHint(const std::string& text);
    void close();

    std::array<Channel, 2> channels;
    std::unique_ptr<CriticalSection> componentLock = createCriticalSection();
    std::vector<Listener*> listeners;
    bool closed = false;
};

} // namespace gui
