#include "gui/windows/UIWindow.h"

#include "core/windows/WindowsModule.h"

#include <mutex>
#include <stdexcept>

namespace gui {
namespace {

constexpr const wchar_t* className = L"OV_UIWindow";

/// A host may open editors on several threads.
std::mutex classMutex;
unsigned classUseCount = 0;

PixelRect popupPlace(HWND parent) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST), &monitor);
    monitor.rcMonitor.bottom += UIWindow::popupOverhang;
    return toPixelRect(monitor.rcMonitor);
}

} // namespace

UIWindow::ClassUse::ClassUse() {
    const std::scoped_lock lock(classMutex);
    if (classUseCount++ > 0)
        return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS | CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = getModuleHandle();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

UIWindow::ClassUse::~ClassUse() {
    const std::scoped_lock lock(classMutex);
    if (--classUseCount == 0)
        UnregisterClassW(className, getModuleHandle());
}

UIWindow::UIWindow(HWND parent, const std::optional<PixelRect>& place) {
    const DWORD style = (place ? WS_CHILD : WS_POPUP) | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const PixelRect rect = place ? *place : popupPlace(parent);
    window = CreateWindowExW(0, className, L"", style, rect.left, rect.top, rect.width(), rect.height(),
                             place ? parent : GetAncestor(parent, GA_ROOT), nullptr, getModuleHandle(), nullptr);
    if (window == nullptr)
        throw std::runtime_error("The editor's window could not be created");
}

UIWindow::~UIWindow() {
    if (window == nullptr)
        return;
    // Its owner is on the way out too, and must get none of the parting messages.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // OpenGL subclasses its windows and must see their end. Only a window that lives on, because this is not its
    // thread, loses its procedure, which is about to be unloaded.
    if (!DestroyWindow(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
}

void resizeWindow(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

PixelRect windowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return toPixelRect(rect);
}

} // namespace gui
