/*
 * Opens the product's editor in a host's window and carries scales and sizes between the two.
 * openEditor makes the native window first and then hands it over to the interface that draws in
 * it. Lengths stay logical until toWindowPixels converts them.
 */
#include "hosts/HostedEditor.h"

#include "core/settings/DisplayPreferences.h"
#include "editor/nocta/NoctaInterface.h"
#include "gui/controls/RootLock.h"
#include "gui/platform/WindowFactory.h"
#include "product/NoctaPlugin.h"

#include <cmath>
#include <exception>

void EditorCloser::operator()(GenericPluginInterface* editor) const {
    editor->shutDown();
    delete editor;
}

HostedEditor openEditor(gui::NativeWindow parent, NoctaPlugin& plugin,
                        GenericPluginInterface::InterfaceListener& listener, float scale, ScaleSource source) {
    const gui::Rect placement{0.0f, 0.0f, static_cast<float>(plugin.getEditorWidth()),
                              static_cast<float>(plugin.getEditorHeight())};
    try {
        std::unique_ptr<gui::UserInterface> window = gui::createUserInterface(parent, placement, scale);
        // A scale from the system only opens the window and is not pinned, so it can still change
        // with the monitor. One that the user has forced is not replaced by the host's.
        if (window && source == ScaleSource::host && !isScaleForced())
            window->backing().setHostScale(scale);
        return HostedEditor(window ? new NoctaInterface(std::move(window), plugin, &listener) : nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool isScaleForced() {
    return gui::forcedBackingScale != 0.0f;
}

float getOpeningScale(float namedScale) {
    return namedScale == 0.0f || isScaleForced() ? gui::minimumMonitorScale()
                                                 : gui::DeviceBacking::snapScale(namedScale);
}

int toWindowPixels(int logicalLength, float scale) {
    // A length of 333 at scale 1.5 is 499.5 and becomes 500.
    return static_cast<int>(std::lround(static_cast<float>(logicalLength) * scale));
}

void setEditorScale(GenericPluginInterface& editor, float scale) {
    const gui::RootLock hold(editor.rootControl());
    editor.ui().backing().setHostScale(scale);
}

void resizeParentWindows(gui::UserInterface& window, int width, int height) {
    gui::resizeWindowChain(window.rootControl().nativeWindow(), toWindowPixels(width, window.scale()),
                           toWindowPixels(height, window.scale()));
}
