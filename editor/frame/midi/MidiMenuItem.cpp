/*
 * Builds a menu entry that keeps its controller number and, when chosen, sets that number to
 * `ControllerMapping::none` in the plug-in's controller map.
 */
#include "editor/frame/midi/MidiMenuItem.h"

#include "core/text/NumberText.h"
#include "framework/midi/ControllerMapping.h"

GenericPluginInterface::MidiMenuItem::MidiMenuItem(GenericPluginInterface& frame, int controller,
                                                   const std::string& targetName)
    : MenuItem(formatInt(controller) + ": " + targetName), frame(frame), controller(controller) {
    selected.setPrimaryHandler(this, &MidiMenuItem::unassign);
}

void GenericPluginInterface::MidiMenuItem::unassign() {
    frame.plugin().getControllerMap().assign(controller, ControllerMapping::none);
}
