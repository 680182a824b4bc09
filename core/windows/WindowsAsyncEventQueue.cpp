#include "core/platform/AsyncEventQueue.h"
#include "core/platform/CriticalSection.h"
#include "core/windows/WindowsModule.h"

namespace {

constexpr wchar_t windowClassName[] = L"OV_QueueWindow";
constexpr UINT eventMessage = WM_APP;

/// The window class is registered while a queue lives. The lock also guards each window's user data.
struct QueueWindowClass : LockedObject {
    int numQueues = 0;
};

QueueWindowClass& queueWindowClass() {
    static QueueWindowClass instance;
    return instance;
}

/// Posts to a hidden window, which Windows serves on the thread that made it.
class WindowsAsyncEventQueue final : public AsyncEventQueue {
public:
    WindowsAsyncEventQueue() {
        const ScopedLock guard(queueWindowClass().getLock());
        if (queueWindowClass().numQueues++ == 0) {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = windowProcedure;
            windowClass.hInstance = getModuleHandle();
            windowClass.lpszClassName = windowClassName;
            RegisterClassW(&windowClass);
        }
        window =
            CreateWindowExW(0, windowClassName, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, getModuleHandle(), nullptr);
        if (window)
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    ~WindowsAsyncEventQueue() override {
        if (window)
            closeWindow();
        const ScopedLock guard(queueWindowClass().getLock());
        if (--queueWindowClass().numQueues == 0)
            UnregisterClassW(windowClassName, getModuleHandle());
    }

    bool post(int eventCode, std::int64_t eventData) override {
        // Without a window the message would go to the calling thread's own queue.
        return window && PostMessageW(window, eventMessage, static_cast<WPARAM>(eventCode), eventData) != 0;
    }

private:
    /// Outlives the queue for as long as a delivery holds it. Its lock is held throughout a delivery.
    struct Link : LockedObject {
        explicit Link(WindowsAsyncEventQueue* queue) : queue(queue) {}
        WindowsAsyncEventQueue* queue;
    };

    static std::shared_ptr<Link> linkOf(HWND window) {
        const ScopedLock guard(queueWindowClass().getLock());
        const auto* queue = reinterpret_cast<WindowsAsyncEventQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return queue ? queue->link : nullptr;
    }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (const auto link = message == eventMessage ? linkOf(window) : nullptr) {
            const ScopedLock guard(link->getLock());
            try {
                if (link->queue)
                    link->queue->deliver(static_cast<int>(wParam), lParam);
            } catch (...) {
                // The caller is the host's message loop.
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void closeWindow() {
        {
            const ScopedLock guard(queueWindowClass().getLock());
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        }
        {
            const ScopedLock guard(link->getLock());
            link->queue = nullptr;
        }
        if (DestroyWindow(window))
            return;
        // Only its own thread can destroy a window, and by the time it does, this module may be unloaded.
        const auto systemProcedure = GetProcAddress(GetModuleHandleW(L"user32.dll"), "DefWindowProcW");
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }

    const std::shared_ptr<Link> link = std::make_shared<Link>(this);
    HWND window = nullptr;
};

} // namespace

std::unique_ptr<AsyncEventQueue> createAsyncEventQueue() {
    return std::make_unique<WindowsAsyncEventQueue>();
}
