#pragma once

#include "gui/menus/PopupMenu.h"

#include <memory>

class GenericPluginInterface;

/// The help, MIDI and presets menus. Each is built anew whenever it opens, through the frame's hook of the same name.
class TopBarMenus {
public:
    explicit TopBarMenus(GenericPluginInterface& frame);

    gui::PopupMenu& helpMenu() const { return *help; }
    gui::PopupMenu& midiMenu() const { return *midi; }
    gui::PopupMenu& presetMenu() const { return *presets; }

    void buildHelpMenu();
    void buildMidiMenu();
    void buildPresetMenu();

private:
    void fillClearMenu(gui::MenuItem& menu);
    void fillPresetOptions(gui::Menu& menu);

    void openHelpTopics();
    void toggleInteractiveHelp(void* item);
    void toggleComponentDisplays(void* item);
    void openWebSite();
    void openSupportPage();
    void toggleMidiEnabled();
    void clearAllControllers();
    void toggleMidiPresetChanges(void* item);

    GenericPluginInterface& frame;
    std::unique_ptr<gui::PopupMenu> presets;
    std::unique_ptr<gui::PopupMenu> midi;
    std::unique_ptr<gui::PopupMenu> help;
};
