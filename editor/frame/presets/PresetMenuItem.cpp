/*
 * Turns a folder tree of presets into nested menus whose leaves report to one listener when
 * chosen. `fill` and `addFolder` call each other, one level of folders per round, and pass the
 * listener, the numbering and the current path down unchanged.
 */
#include "editor/frame/presets/PresetMenuItem.h"

#include "framework/presets/PresetFolder.h"
#include "framework/presets/PresetListener.h"

#include <utility>

// The base class is initialised before the members, so the text is read from `preset` before it is
// moved into `entry`.
PresetMenuItem::PresetMenuItem(PresetEntry preset, PresetListener& listener, bool showNumber)
    : MenuItem(showNumber ? preset.getLabel() : preset.getName()), entry(std::move(preset)), listener(listener) {
    selected.setPrimaryHandler(this, &PresetMenuItem::load);
}

void PresetMenuItem::load() {
    // A copy: the host may close the editor, and this item with it, halfway through the load.
    listener.presetSelected(PresetEntry(entry));
}

void PresetMenuItem::fill(gui::Menu& menu, const PresetFolder& folder, PresetListener& listener, bool showNumbers,
                          const std::string& currentPath) {
    menu.clear();
    if (folder.isEmpty())
        menu.addItem("(No Presets)").enabled = false;
    for (const PresetFolder& subFolder : folder.getFolders())
        addFolder(menu, subFolder, listener, showNumbers, currentPath);
    for (const PresetEntry& preset : folder.getPresets())
        menu.addItem(std::make_unique<PresetMenuItem>(preset, listener, showNumbers)).checked =
            preset.getPath() == currentPath;
}

void PresetMenuItem::addFolder(gui::Menu& menu, const PresetFolder& folder, PresetListener& listener, bool showNumbers,
                               const std::string& currentPath) {
    gui::MenuItem& item = menu.addItem(folder.getName());
    // The empty path is ruled out first, because it would still count as starting with a folder
    // path that is empty too.
    item.checked = !currentPath.empty() && currentPath.starts_with(folder.getPath());
    fill(item, folder, listener, showNumbers, currentPath);
}
