/*
 * Queues events in two channels and delivers them when a channel is drained. Listener events
 * travel in the queue itself; component events wait in a locked deque, announced by a marker in
 * the queue. Closing the hub ends a drain that is still running.
 */
#include "gui/platform/EventHub.h"

#include "gui/controls/Component.h"

#include <algorithm>
#include <optional>

namespace gui {

namespace {

/// The code that stands for a channel's component events.
constexpr std::int32_t markerCode = -65536;

} // namespace

void EventHub::addListener(Listener& listener) {
    listeners.push_back(&listener);
}

void EventHub::removeListener(Listener& listener) {
    std::erase(listeners, &listener);
}

bool EventHub::post(int code, int argument, EventQueue queue) {
    return channel(queue).events.tryPush(Event{code, argument});
}

void EventHub::post(Component& component, int code, EventQueue queue) {
    {
        // The event goes in before its marker, so the drain that pops the marker finds it. The
        // lock is released before the push.
        const ScopedLock guard(*componentLock);
        channel(queue).componentEvents.push_back({&component, code});
    }
    channel(queue).events.push(Event{markerCode, 0});
}

// Must run before the component's memory goes, since the deque holds plain pointers.
void EventHub::cancel(const Component& component) {
    const ScopedLock guard(*componentLock);
    for (Channel& each : channels)
        std::erase_if(each.componentEvents, [&](const ComponentEvent& event) { return event.component == &component; });
}

void EventHub::drain(EventQueue queue) {
    Event event;
    while (!closed && channel(queue).events.pop(event)) {
        if (event.code == markerCode && event.argument == 0)
            deliverToComponents(channel(queue));
        else
            deliverToListeners(event);
    }
}

void EventHub::deliverToComponents(Channel& from) {
    // Takes one event at a time and unlocks before the handler runs, so a handler may post, or
    // destroy a component whose events are still waiting. One marker empties the deque; later
    // markers may then find nothing.
    const auto takeOldest = [&]() -> std::optional<ComponentEvent> {
        const ScopedLock guard(*componentLock);
        if (closed || from.componentEvents.empty())
            return std::nullopt;
        const ComponentEvent oldest = from.componentEvents.front();
        from.componentEvents.pop_front();
        return oldest;
    };
    while (const auto event = takeOldest())
        event->component->handlePostedEvent(event->code);
}

// Walks backwards by index. With 3 listeners, if the first call empties the list, the count
// becomes min(2, 0) = 0 and the loop ends.
void EventHub::deliverToListeners(Event event) {
    // A listener may shorten the list, or empty it by closing the window.
    for (std::size_t count = listeners.size(); count > 0; count = std::min(count - 1, listeners.size()))
        listeners[count - 1]->handleEvent(event.code, event.argument);
}

void EventHub::showHelpHint(const std::string& text) {
    for (Listener* listener : listeners)
        listener->showHelpHint(text);
}

void EventHub::close() {
    closed = true;
    listeners.clear();
}

} // namespace gui
