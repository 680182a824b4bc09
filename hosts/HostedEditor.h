#pragma once

// The editor in a host's window, as both kinds of host open, size and close it.

#include "editor/frame/InterfaceListener.h"
#include "gui/controls/RootControl.h"

#include <memory>

class NoctaPlugin;

/// Shuts an editor down, so that no frame is drawn into a dying window, and then deletes it.
struct EditorCloser {
    void operator()(GenericPluginInterface* editor) const;
};

using HostedEditor = std::unique_ptr<GenericPluginInterface, EditorCloser>;

/// Who named an editor's scale. The system's follows the editor's monitor; a host's holds until the host names another.
enum class ScaleSource { system, host };

/// Opens the product's editor in `parent`, at the model's size. A `scale` of 0 lets the system choose. The model and
/// the listener must outlive it. Null when it cannot be made; nothing is thrown.
HostedEditor openEditor(gui::NativeWindow parent, NoctaPlugin& plugin,
                        GenericPluginInterface::InterfaceListener& listener, float scale, ScaleSource source);

/// The user's settings have chosen a scale, which holds over the host's.
bool isScaleForced();

/// The scale that an editor will open with, given the one that the host or a state has named, or 0.
float getOpeningScale(float namedScale);

/// A logical length in window pixels, with halves rounded away from zero.
int toWindowPixels(int logicalLength, float scale);

/// Gives an open editor the host's content scale, which holds from then on, under the root lock. The host may close
/// the editor meanwhile.
void setEditorScale(GenericPluginInterface& editor, float scale);

/// For a host that does not resize its window: resizes the editor's window and those around it. In logical units.
void resizeParentWindows(gui::UserInterface& window, int width, int height);
