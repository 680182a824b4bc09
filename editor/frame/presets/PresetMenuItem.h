#pragma once

#include "framework/presets/PresetEntry.h"
#include "gui/menus/MenuItem.h"

class PresetFolder;
class PresetListener;

/// A menu item that hands its preset to a listener.
class PresetMenuItem final : public gui::MenuItem {
public:
    PresetMenuItem(PresetEntry preset, PresetListener& listener, bool showNumber);

    /// Replaces the menu's items with a folder's tree, and ticks the way down to the preset at `currentPath`.
    static void fill(gui::Menu& menu, const PresetFolder& folder, PresetListener& listener, bool showNumbers,
                     const std::string& currentPath);

    /// Appends a folder as a sub-menu.
    static void addFolder(gui::Menu& menu, const PresetFolder& folder, PresetListener& listener, bool showNumbers,
                          const std::string& currentPath);

private:
    void load();

    PresetEntry entry;
    PresetListener& listener;
};
