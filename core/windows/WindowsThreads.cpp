#include "core/platform/CriticalSection.h"
#include "core/platform/IntervalTimer.h"
#include "core/platform/Threads.h"

#include <windows.h>

#include <mmsystem.h>

namespace {

class WindowsCriticalSection final : public CriticalSection {
public:
    WindowsCriticalSection() { InitializeCriticalSection(&section); }
    WindowsCriticalSection(const WindowsCriticalSection&) = delete;
    WindowsCriticalSection& operator=(const WindowsCriticalSection&) = delete;
    ~WindowsCriticalSection() override { DeleteCriticalSection(&section); }

    void lock() override { EnterCriticalSection(&section); }
    void unlock() override { LeaveCriticalSection(&section); }

private:
    CRITICAL_SECTION section{};
};

} // namespace

std::unique_ptr<CriticalSection> createCriticalSection() {
    return std::make_unique<WindowsCriticalSection>();
}

std::uint32_t getMillisecondCounter() {
    return timeGetTime();
}

ThreadId getCurrentThreadId() {
    return GetCurrentThreadId();
}

void sleepMs(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
