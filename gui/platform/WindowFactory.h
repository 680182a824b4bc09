#pragma once

#include "gui/controls/RootControl.h"
#include "gui/platform/UserInterface.h"

#include <memory>

// The seam between the editor and the windowing system. The product links the Windows form, tests a stand-in.

namespace gui {

/// Opens a child window of `parent`, at `placement` in the parent's pixels. A `scale` of 0 lets the system choose.
/// Null if the window cannot be made.
std::unique_ptr<UserInterface> createUserInterface(NativeWindow parent, const Rect& placement, float scale);

/// The forced backing scale if there is one, else the smallest scale of all monitors; snapped either way.
float minimumMonitorScale();

/// Gives a window that size in pixels, and each window around it, up to the first with a frame of its own, a size that
/// keeps its margins.
void resizeWindowChain(NativeWindow window, int width, int height);

} // namespace gui
