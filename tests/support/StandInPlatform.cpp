/*
 * Answers the platform's questions from one shared Machine record, a manual clock and queues
 * within the process, so a test decides what the system says. A queue enters a shared list when it
 * is made; post stores an event there, and dispatchEvents hands over those that belong to the
 * calling thread. Resetting restores the record, display preferences, settings and scratch folder,
 * but leaves the clock and the live queues as they are.
 */
#include "tests/support/StandInPlatform.h"

#include "core/platform/AsyncEventQueue.h"
#include "core/platform/CriticalSection.h"
#include "core/platform/IntervalTimer.h"
#include "core/platform/Threads.h"
#include "core/queue/LockFreeQueue.h"
#include "core/settings/DisplayPreferences.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::atomic<std::uint32_t> clockMs{0};

standIn::Machine freshMachine() {
    standIn::Machine machine;
    machine.versionBlock = {{VersionField::productVersion, NOCTA_VERSION},
                            {VersionField::legalCopyright, "Copyright Orvendale"}};
    return machine;
}

class StandInCriticalSection final : public CriticalSection {
public:
    void lock() override { mutex.lock(); }
    void unlock() override { mutex.unlock(); }

private:
    // Recursive, because a Windows critical section lets its owner enter again.
    std::recursive_mutex mutex;
};

class StandInEventQueue final : public AsyncEventQueue {
public:
    StandInEventQueue() {
        const std::lock_guard guard(mutex);
        liveQueues.push_back(this);
    }

    ~StandInEventQueue() override {
        const std::lock_guard guard(mutex);
        // From here on deliverOne cannot find this queue, and events still in it are dropped.
        std::erase(liveQueues, this);
    }

    /// The tests' data fits into 32 bits.
    bool post(int eventCode, std::int64_t eventData) override {
        return !standIn::machine().eventQueuesAreFull &&
               events.tryPush(Event{eventCode, static_cast<std::int32_t>(eventData)});
    }

    /// One at a time, because a handler may make or destroy queues.
    static bool deliverOne() {
        std::unique_lock guard(mutex);
        for (StandInEventQueue* queue : liveQueues) {
            // The thread is compared first, so events for another thread are not popped here.
            if (Event event{}; queue->thread == getCurrentThreadId() && queue->events.pop(event)) {
                // The mutex is not recursive, and a handler that makes or destroys a queue locks
                // it again, so it must be free by now. The list may also change during the call,
                // which is why the loop ends with it.
                guard.unlock();
                queue->deliver(event.code, event.data);
                return true;
            }
        }
        return false;
    }

private:
    struct Event {
        std::int32_t code;
        std::int32_t data;
    };

    // Guards the list of queues, not their events: post goes to the lock-free queue without it.
    static inline std::mutex mutex;
    static inline std::vector<StandInEventQueue*> liveQueues;

    const ThreadId thread = getCurrentThreadId();
    LockFreeQueue events;
};

} // namespace

standIn::Machine& standIn::machine() {
    static Machine instance = freshMachine();
    return instance;
}

void standIn::advanceClock(std::uint32_t milliseconds) {
    clockMs += milliseconds;
}

void standIn::dispatchEvents() {
    // Includes events that the handlers post to this thread meanwhile, so a handler that always
    // posts another would keep this running.
    while (StandInEventQueue::deliverOne()) {
    }
}

void standIn::reset() {
    machine() = freshMachine();
    gui::graphicsAccelerationMode = graphicsMode::openGl60Hz;
    gui::forcedBackingScale = 0.0f;
    clearSettings();
    removeScratchFolder();
}

std::unique_ptr<CriticalSection> createCriticalSection() {
    return std::make_unique<StandInCriticalSection>();
}

std::unique_ptr<AsyncEventQueue> createAsyncEventQueue() {
    return std::make_unique<StandInEventQueue>();
}

std::uint32_t getMillisecondCounter() {
    return clockMs;
}

ThreadId getCurrentThreadId() {
    static std::atomic<ThreadId> lastId{0};
    // Threads are numbered from 1 in the order in which they first ask, and keep their number.
    thread_local const ThreadId id = ++lastId;
    return id;
}

// Waits in real time and leaves the manual clock where it is.
void sleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void shellOpen(const std::string& pathOrAddress) {
    standIn::machine().shellOpened.push_back(pathOrAddress);
}

bool threadHasVisibleWindow() {
    return standIn::machine().threadsShowWindows;
}

MonitorSize getLargestMonitorSize() {
    return standIn::machine().largestMonitor;
}

std::string getModulePath() {
    return standIn::machine().modulePath;
}

std::string getHostProgramPath() {
    return standIn::machine().hostProgramPath;
}

// The module path is ignored, so every module has the same version block. A field that is not in
// it gives an empty string.
std::string readModuleVersionString(VersionField field, const std::string& /*modulePath*/) {
    const auto& block = standIn::machine().versionBlock;
    return block.contains(field) ? block.at(field) : std::string();
}
