#pragma once

#include "editor/frame/topbar/TopBarControl.h"
#include "gui/Color.h"
#include "gui/controls/SafePointer.h"

#include <array>

namespace gui {
class Button;
}

class GenericPluginInterface;

/// Carries out the commands that all products share, and keeps their buttons up to date.
class TopBar {
public:
    explicit TopBar(GenericPluginInterface& frame) : frame(frame) {}

    /// Null while the role is unfilled.
    gui::Button* control(TopBarControl role) const { return controls[static_cast<std::size_t>(role)].get(); }
    void registerControl(TopBarControl role, gui::Button& button);

    /// Makes the model's present state an undo step.
    void recordUndoPoint();
    void refreshUndoState();
    /// Shows the preset's name, dimmed once the preset has been modified.
    void refreshPresetName();

private:
    void topBarCommand(void* sender);
    void run(TopBarControl role, const gui::Button& button);
    void chooseLayout(int layout);

    GenericPluginInterface& frame;
    std::array<gui::SafePointer<gui::Button>, static_cast<std::size_t>(TopBarControl::count)> controls;
    gui::Color presetNameColor;
};
