#pragma once

#include "framework/presets/PresetListener.h"
#include "gui/menus/PopupMenu.h"

#include <memory>

class GenericPluginInterface;

/// The presets menu of one item of a `ComponentGroup`. A product hangs it on a button.
class ComponentPresetHandler final : public PresetListener {
public:
    ComponentPresetHandler(GenericPluginInterface& frame, int group, int item);

    gui::PopupMenu& menu() const { return *menu_; }

    void presetSelected(const PresetEntry& entry) override;

private:
    void buildMenu();
    void saveAs();

    GenericPluginInterface& frame;
    int group;
    int item;
    int version;
    std::unique_ptr<gui::PopupMenu> menu_;
};
