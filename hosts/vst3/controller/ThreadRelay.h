#pragma once

#include "core/platform/AsyncEventQueue.h"
#include "core/platform/Threads.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/// Has errands run on one thread, whichever thread asks for them.
class ThreadRelay {
public:
    using Handler = std::function<void(int code, std::int64_t data)>;

    explicit ThreadRelay(Handler errandHandler) : handler(std::move(errandHandler)) {}

    /// From now on errands run on the calling thread.
    void moveToThisThread();
    /// While the relay has no thread, errands run on whichever asks for them.
    void runInPlaceUntilMoved() { runsInPlace = true; }
    /// Drops what is still waiting, and waits for a posted errand that is running. No other thread may be in `run`.
    void close();

    /// At once on the relay's thread. From any other it is posted, without a lock or an allocation. False, and
    /// nothing will run, while the relay has nowhere to run it or the post is lost.
    bool run(int code, std::int64_t data);

private:
    void received(void* source);

    Handler handler;
    /// Those of earlier threads stay, since another thread may be posting to one.
    std::vector<std::unique_ptr<AsyncEventQueue>> queues;
    std::atomic<AsyncEventQueue*> queue{nullptr};
    std::atomic<ThreadId> thread{0};
    std::atomic<bool> runsInPlace{false};
};
