#pragma once

#include <windows.h>

namespace gui {

bool isWindows8OrLater();

/// The backing scale that suits a monitor's DPI.
float monitorBackingScale(HMONITOR monitor);

/// Whether the user's settings fix the backing scale, so that no monitor has a say.
bool isBackingScaleForced();

} // namespace gui
