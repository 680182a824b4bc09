#pragma once

#include "editor/frame/GenericPluginInterface.h"
#include "gui/menus/MenuItem.h"

/// Names what a MIDI controller moves, as in "7: Threshold". Choosing it removes that assignment.
class GenericPluginInterface::MidiMenuItem final : public gui::MenuItem {
public:
    MidiMenuItem(GenericPluginInterface& frame, int controller, const std::string& targetName);

private:
    void unassign();

    GenericPluginInterface& frame;
    int controller;
};
