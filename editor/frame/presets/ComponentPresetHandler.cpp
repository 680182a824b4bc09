/*
 * Runs the preset menu of one component, given by its group and its item within that group. The
 * menu is filled anew each time it opens, from the group's preset tree, and its entries lead to
 * presetSelected or saveAs. Both work with the group's version as read at construction.
 */
#include "editor/frame/presets/ComponentPresetHandler.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/presets/PresetCommands.h"
#include "editor/frame/presets/PresetMenuItem.h"
#include "framework/model/ComponentGroup.h"
#include "gui/platform/OpenSaveDialog.h"

ComponentPresetHandler::ComponentPresetHandler(GenericPluginInterface& frame, int group, int item)
    : frame(frame), group(group), item(item), version(frame.plugin().getComponentGroups()[group]->version),
      menu_(frame.ui().createPopupMenu()) {
    menu_->opening.setPrimaryHandler(this, &ComponentPresetHandler::buildMenu);
}

void ComponentPresetHandler::buildMenu() {
    const auto tree = frame.plugin().getPresetManager(group).getTree();
    PresetMenuItem::fill(*menu_, tree->root, *this, false, {});
    menu_->addSeparator();
    menu_->addItem("Save As...", this, &ComponentPresetHandler::saveAs);
    frame.componentMenuBuilt(group, item, *menu_);
}

void ComponentPresetHandler::presetSelected(const PresetEntry& entry) {
    // Loading can close the editor, so this pointer is checked before frame is used again for the
    // undo point or the failure report.
    const gui::SafePointer editor(&frame);
    const bool loaded = frame.loadComponentPreset(entry, version, group, item);
    if (!editor)
        return;
    if (loaded)
        frame.recordUndoPoint();
    else
        frame.presetCommands().reportLoadFailure();
}

void ComponentPresetHandler::saveAs() {
    const gui::SafePointer editor(&frame);
    PresetManager& presets = frame.plugin().getPresetManager(group);
    // An extension of ".xyz" gives the pattern "*.xyz" and the default extension "xyz". It must
    // not be empty, or substr(1) throws.
    const std::string pattern = "*" + presets.getExtension();

    const auto dialog = frame.ui().createSaveDialog();
    dialog->initialFolder = presets.getPath();
    dialog->filter = "Orvendale Component Presets (" + pattern + ")|" + pattern + "|All Files (*.*)|*.*";
    dialog->defaultExtension = presets.getExtension().substr(1);
    if (dialog->run()) {
        const ParameterList& parameters = frame.plugin().getComponentGroups()[group]->items[item];
        if (!parameters.writePresetFile(PresetEntry(dialog->path), version))
            frame.presetCommands().reportSaveFailure(dialog->path);
    }
    // The rescan also follows a cancelled or failed save, provided the editor is still there.
    if (editor)
        presets.rescan();
}
