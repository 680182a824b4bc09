/*
 * Builds the top bar from a table that holds one row for each button. The loop makes a button in
 * the shared style, gives it what its row holds, and registers it with the editor under the row's
 * role. Table order is thus also the order of creation and registration.
 */
#include "editor/nocta/TopBarButtons.h"

#include "editor/frame/GenericPluginInterface.h"
#include "editor/frame/topbar/ABButton.h"
#include "editor/nocta/Hints.h"

namespace {

constexpr int rowY = 9;

struct Placement {
    TopBarControl role;
    // Neighbours touch or leave a small gap: Undo ends at 285 + 24 = 309, where Redo begins, and
    // Redo ends at 333, 4 before the next button.
    int x;
    int width;
    /// The frame labels a button that has neither.
    const char* icon;
    const char* label;
    const char* helpText;
};

// clang-format off
constexpr Placement placements[] = {
    {TopBarControl::undo,           285,  24, "IconUndo.png",     nullptr, hint::undo},
    {TopBarControl::redo,           309,  24, "IconRedo.png",     nullptr, hint::redo},
    {TopBarControl::compare,        337,  24, nullptr,            "A/B",   hint::compare},
    {TopBarControl::copy,           361,  32, nullptr,            "Copy",  hint::copy},
    {TopBarControl::previousPreset, 397,  20, "IconPrevious.png", nullptr, hint::previousPreset},
    {TopBarControl::presets,        417, 142, nullptr,            nullptr, hint::presets},
    {TopBarControl::nextPreset,     559,  20, "IconNext.png",     nullptr, hint::nextPreset},
    {TopBarControl::help,           579,  38, nullptr,            nullptr, hint::help},
};
// clang-format on

} // namespace

void buildTopBar(GenericPluginInterface& editor, gui::Button::Style& style) {
    ControlPlacer placer(editor);
    // The names bind by position, so they must follow the order of the fields in `Placement`.
    for (const auto& [role, x, width, icon, label, helpText] : placements) {
        gui::Button& button =
            role == TopBarControl::compare ? placer.addABButton(style) : placer.addButton(x, rowY, width, style);
        if (icon) {
            button.setIconImages(icon);
            button.iconAlignment = gui::Alignment::center;
        }
        // The rows for presets and help have neither icon nor label, so they skip both branches.
        if (label) {
            button.labelMargin = 0.0f;
            button.labelPart().text = label;
        }
        button.helpText = helpText;
        editor.registerTopBarControl(role, button);
    }
}
