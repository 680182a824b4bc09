/*
 * Runs an errand at once when asked on the relay's own thread, and otherwise posts it to that
 * thread's queue, from which it comes back through `received` into `run`.
 */
#include "hosts/vst3/controller/ThreadRelay.h"

void ThreadRelay::moveToThisThread() {
    if (thread == getCurrentThreadId())
        return;
    AsyncEventQueue& added = *queues.emplace_back(createAsyncEventQueue());
    added.received.setPrimaryHandler(this, &ThreadRelay::received);
    queue = &added;
    thread = getCurrentThreadId();
}

void ThreadRelay::close() {
    runsInPlace = false;
    thread = 0;
    queue = nullptr;
    queues.clear();
}

bool ThreadRelay::run(int code, std::int64_t data) {
    AsyncEventQueue* target = queue;
    // Without a queue, an errand reaches the handler only while `runsInPlace` is set.
    if (!target && !runsInPlace)
        return false;
    if (target && thread != getCurrentThreadId())
        return target->post(code, data);
    handler(code, data);
    return true;
}

void ThreadRelay::received(void* source) {
    // The queue may be that of an earlier thread, which then hands the errand on.
    const auto& event = *static_cast<const AsyncEventQueue*>(source);
    run(event.code, event.data);
}
