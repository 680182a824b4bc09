/*
 * Connects the buttons that a product registers by role to the commands behind them. A click finds
 * its role from the button's slot in `controls`, runs the command and then brings the undo, redo,
 * copy and compare buttons in line with the model. Unfilled slots are null, and the refresh
 * methods skip them, so a product may register any subset in any order.
 */
#include "editor/frame/topbar/TopBar.h"

#include "editor/frame/InterfaceListener.h"
#include "editor/frame/InterfaceSizer.h"
#include "editor/frame/presets/PresetCommands.h"
#include "editor/frame/topbar/ABButton.h"
#include "editor/frame/topbar/TopBarMenus.h"
#include "framework/model/CompareStates.h"
#include "framework/model/Settings.h"
#include "framework/model/UndoHistory.h"
#include "gui/controls/RootControl.h"

#include <algorithm>

namespace {

constexpr int modifiedPresetOpacity = 160;

} // namespace

void TopBar::registerControl(TopBarControl role, gui::Button& button) {
    button.clickedEvent.setPrimaryHandler(this, &TopBar::topBarCommand);
    // The slot is filled before the switch, because the refreshes started there look the button up
    // by its role.
    controls[static_cast<std::size_t>(role)] = &button;

    switch (role) {
    case TopBarControl::presets:
        // Taken before the first refresh can dim the label. `refreshPresetName` works from this
        // copy, so repeated refreshes don't fade the name further.
        presetNameColor = button.labelPart().color;
        button.popupMenu = &frame.menus().presetMenu();
        frame.presetStateChanged();
        break;
    case TopBarControl::help:
        button.labelPart().text = "Help";
        button.popupMenu = &frame.menus().helpMenu();
        break;
    case TopBarControl::midiMenu:
        button.popupMenu = &frame.menus().midiMenu();
        break;
    case TopBarControl::hostOptions:
        button.labelPart().text = "Options";
        break;
    case TopBarControl::interfaceSize:
        frame.sizer().refreshSizeMenu();
        break;
    default:
        // Gives a newly registered undo, redo, copy or compare button its first state; for the
        // other roles it is a harmless extra refresh.
        refreshUndoState();
    }
}

void TopBar::topBarCommand(void* sender) {
    const gui::SafePointer editor(&frame);
    // The projection yields `gui::Control*`, so that both sides of the comparison have the same
    // pointer type. The position found is the role's number.
    const auto slot = std::ranges::find(controls, static_cast<gui::Control*>(sender),
                                        [](const auto& button) -> gui::Control* { return button.get(); });
    if (slot != controls.end())
        run(static_cast<TopBarControl>(slot - controls.begin()), **slot);
    // A command such as a preset load can end with the editor gone, and then there are no buttons
    // left to refresh.
    if (editor)
        refreshUndoState();
}

void TopBar::run(TopBarControl role, const gui::Button& button) {
    GenericPlugin& plugin = frame.plugin();
    switch (role) {
    case TopBarControl::undo:
        plugin.getUndoHistory().undo();
        break;
    case TopBarControl::redo:
        plugin.getUndoHistory().redo();
        break;
    case TopBarControl::compare:
        plugin.getCompareStates().toggle();
        break;
    case TopBarControl::copy:
        plugin.getCompareStates().copyToOther();
        break;
    case TopBarControl::previousPreset:
        frame.presetCommands().previousPreset();
        break;
    case TopBarControl::nextPreset:
        frame.presetCommands().nextPreset();
        break;
    case TopBarControl::midiLearn:
        frame.midiLearnMode = !frame.midiLearnMode;
        break;
    case TopBarControl::hostOptions:
        if (auto* host = frame.interfaceListener())
            host->requestHost(GenericPluginInterface::InterfaceListener::HostRequest::options);
        break;
    case TopBarControl::interfaceSize:
        // Turns the selector's value into an index from zero: with a minimum of 1, a value of 3
        // means layout 2.
        chooseLayout(button.value - button.minimum);
        break;
    case TopBarControl::fullScreen:
        // Follows the button's own state, unlike MIDI learn above, which flips the frame's
        // property.
        frame.rootControl().fullScreen = button.down.get();
        break;
    default: // The menu buttons open their menus by themselves.
        break;
    }
}

// The layout comes by value: leaving full screen resizes the root, which puts the selector back.
void TopBar::chooseLayout(int layout) {
    frame.rootControl().fullScreen = false;
    // Stored ahead of `resizeInterface`, which is not told the layout.
    frame.plugin().getSettings().interfaceLayout = layout;
    frame.resizeInterface();
}

void TopBar::recordUndoPoint() {
    // Pending changes go in first, so that the undo step includes them.
    frame.flushPendingChanges();
    frame.plugin().getUndoHistory().push();
    frame.plugin().getCompareStates().markChanged();
    refreshUndoState();
}

void TopBar::refreshUndoState() {
    const auto enable = [this](TopBarControl role, bool enabled) {
        if (gui::Button* button = control(role))
            GenericPluginInterface::setControlEnabled(*button, enabled);
    };
    const auto& history = frame.plugin().getUndoHistory();
    const auto& compareStates = frame.plugin().getCompareStates();
    enable(TopBarControl::undo, history.getUndoCount() > 0);
    enable(TopBarControl::redo, history.getRedoCount() > 0);
    enable(TopBarControl::copy, compareStates.hasChangedSinceCopy());
    // The cast gives null for an unfilled role as well as for a button of another type, and the
    // letters are then left alone.
    if (auto* abButton = dynamic_cast<ABButton*>(control(TopBarControl::compare)))
        abButton->state = compareStates.getActive();
}

void TopBar::refreshPresetName() {
    const gui::Button* button = control(TopBarControl::presets);
    if (!button)
        return;
    const auto preset = frame.plugin().getPresetInfo().get();
    button->labelPart().text = preset.name;
    button->labelPart().color = preset.modified ? presetNameColor.faded(modifiedPresetOpacity) : presetNameColor;
}
