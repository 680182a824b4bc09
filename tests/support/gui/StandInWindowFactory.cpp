#include "core/settings/DisplayPreferences.h"
#include "gui/platform/WindowFactory.h"
#include "tests/support/gui/StandInWindow.h"

namespace gui {

std::unique_ptr<UserInterface> createUserInterface(NativeWindow /*parent*/, const Rect& placement, float scale) {
    return std::make_unique<standIn::Window>(placement.width(), placement.height(),
                                             scale > 0.0f ? scale : minimumMonitorScale());
}

float minimumMonitorScale() {
    return DeviceBacking::snapScale(forcedBackingScale);
}

// The stand-in window has none around it.
void resizeWindowChain(NativeWindow /*window*/, int /*width*/, int /*height*/) {}

} // namespace gui
