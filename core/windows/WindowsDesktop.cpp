/*
 * Opens paths through the shell and asks Windows about windows and monitors. Both queries pass a
 * pointer to a local result through the LPARAM, which works because the enumeration ends before
 * the function returns.
 */
#include "core/platform/Desktop.h"
#include "core/windows/WideText.h"

#include <algorithm>

#include <windows.h>

#include <shellapi.h>

namespace {

BOOL CALLBACK threadHasVisibleWindowCallback(HWND window, LPARAM found) {
    if (!IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    // Ends the enumeration, as one visible window settles the question.
    return FALSE;
}

BOOL CALLBACK largestMonitorCallback(HMONITOR, HDC, RECT* monitor, LPARAM size) {
    auto& largest = *reinterpret_cast<MonitorSize*>(size);
    // Width and height grow separately: 1920 x 1200 next to 2560 x 1080 gives 2560 x 1200, the
    // size of neither.
    largest.width = std::max<int>(largest.width, monitor->right - monitor->left);
    largest.height = std::max<int>(largest.height, monitor->bottom - monitor->top);
    return TRUE;
}

} // namespace

void shellOpen(const std::string& pathOrAddress) {
    ShellExecuteW(nullptr, nullptr, utf8ToUtf16(pathOrAddress).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool threadHasVisibleWindow() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), threadHasVisibleWindowCallback, reinterpret_cast<LPARAM>(&found));
    return found;
}

MonitorSize getLargestMonitorSize() {
    MonitorSize largest;
    if (!EnumDisplayMonitors(nullptr, nullptr, largestMonitorCallback, reinterpret_cast<LPARAM>(&largest)))
        return {};
    return largest;
}
