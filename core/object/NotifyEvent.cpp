#include "core/object/NotifyEvent.h"

/// One call of `fire` on the stack. Calls nest when a handler fires the event again.
class NotifyEvent::Firing {
public:
    explicit Firing(NotifyEvent& fired) : event(&fired), outer(fired.innermostFiring) { fired.innermostFiring = this; }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;

    ~Firing() {
        if (!event)
            return;
        event->innermostFiring = outer;
        if (!outer)
            std::erase(event->handlers, nullptr);
    }

    NotifyEvent* event; ///< Null once the event has been destroyed.
    Firing* outer;
};

NotifyEvent::~NotifyEvent() {
    for (Firing* firing = innermostFiring; firing; firing = firing->outer)
        firing->event = nullptr;
}

bool NotifyEvent::fire(void* argument) {
    // An event that nobody listens to is only read, so any thread may fire it.
    if (!primaryHandler && handlers.empty())
        return true;

    Firing firing(*this);
    std::size_t remaining = handlers.size();
    if (primaryHandler)
        primaryHandler->invoke(argument);
    while (firing.event && remaining > 0) {
        if (Handler* handler = handlers[--remaining].get())
            handler->invoke(argument);
    }
    return firing.event != nullptr;
}

void NotifyEvent::removeMatching(const Handler& pattern) {
    for (auto& handler : handlers) {
        if (handler && handler->matches(pattern))
            handler.reset();
    }
    if (!innermostFiring)
        std::erase(handlers, nullptr);
}
