/*
 * Works out the scale of a monitor, its DPI over the default of 96, and the smallest scale among
 * the monitors. A forced scale takes the place of that smallest one, without asking the monitors.
 */
#include "gui/windows/Monitors.h"

#include "core/settings/DisplayPreferences.h"
#include "gui/platform/WindowFactory.h"
#include "gui/windows/Handles.h"

#include <limits>

#include <versionhelpers.h>

namespace gui {
namespace {

using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int type, UINT* horizontal, UINT* vertical);

GetDpiForMonitorFunction findGetDpiForMonitor() {
    if (!isWindows8OrLater())
        return nullptr;
    SystemLibrary library(L"Shcore.dll");
    const auto function = library.find<GetDpiForMonitorFunction>("GetDpiForMonitor");
    // The pointer is kept in a static by `dpiOf`, so the library must outlive this call.
    library.keepLoaded();
    return function;
}

int dpiOf(HMONITOR monitor) {
    static const auto getDpiForMonitor = findGetDpiForMonitor();
    // Without the function, every monitor gets the DPI of the screen.
    if (getDpiForMonitor == nullptr)
        return GetDeviceCaps(WindowContext(nullptr).get(), LOGPIXELSY);

    constexpr int effectiveDpi = 0;
    UINT horizontal = 0;
    UINT vertical = 0;
    if (FAILED(getDpiForMonitor(monitor, effectiveDpi, &horizontal, &vertical)))
        return USER_DEFAULT_SCREEN_DPI;
    return static_cast<int>(std::max(horizontal, vertical));
}

BOOL CALLBACK lowerToMonitor(HMONITOR monitor, HDC /*context*/, RECT* /*rect*/, LPARAM smallestScale) {
    auto& smallest = *reinterpret_cast<float*>(smallestScale);
    smallest = std::min(smallest, monitorBackingScale(monitor));
    return TRUE;
}

} // namespace

bool isWindows8OrLater() {
    return IsWindows8OrGreater();
}

float monitorBackingScale(HMONITOR monitor) {
    // 144 DPI is 1.5 before snapping.
    return DeviceBacking::snapScale(static_cast<float>(dpiOf(monitor)) / USER_DEFAULT_SCREEN_DPI);
}

bool isBackingScaleForced() {
    // Zero stands for no forced scale.
    return std::abs(forcedBackingScale.load()) > std::numeric_limits<float>::epsilon();
}

float minimumMonitorScale() {
    if (isBackingScaleForced())
        return DeviceBacking::snapScale(forcedBackingScale);
    // Also the upper limit: monitors that are all above 2 still give 2.
    float smallest = 2.0f;
    return EnumDisplayMonitors(nullptr, nullptr, lowerToMonitor, reinterpret_cast<LPARAM>(&smallest)) ? smallest : 1.0f;
}

} // namespace gui
