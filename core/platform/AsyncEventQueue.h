#pragma once

#include "core/object/NotifyEvent.h"

#include <cstdint>
#include <memory>

/// Hands events from any thread to the thread that made the queue, in order, whenever that thread dispatches its
/// messages. It may be destroyed on any thread; events that are still waiting are then lost.
class AsyncEventQueue {
public:
    virtual ~AsyncEventQueue() = default;

    /// Returns at once, and neither locks nor allocates. False when the event is lost: the queue is full, or it has
    /// nowhere to go.
    virtual bool post(int code, std::int64_t data) = 0;

    /// Fired with the queue as its argument; `code` and `data` describe the event meanwhile.
    NotifyEvent received;
    int code = 0;
    std::int64_t data = 0;

protected:
    void deliver(int eventCode, std::int64_t eventData) {
        code = eventCode;
        data = eventData;
        received.fire(this);
    }
};

std::unique_ptr<AsyncEventQueue> createAsyncEventQueue();
