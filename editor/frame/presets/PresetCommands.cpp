/*
 * Runs the editor's preset commands: a command may ask through a platform dialog, passes the file
 * work to the plug-in model or its preset manager, and reports a failure in a message box. The
 * open dialog, a chosen menu entry and a step to a neighbour all meet in `loadPresetFile`, and the
 * save commands meet in `saveToEntry`. The editor can go away during a load, so `loadPresetFile`
 * watches the frame through a `SafePointer`.
 */
#include "editor/frame/presets/PresetCommands.h"

#include "editor/frame/GenericPluginInterface.h"
#include "framework/model/PresetInfo.h"
#include "framework/presets/PresetManager.h"
#include "gui/platform/OpenSaveDialog.h"
#include "gui/platform/SelectFolderDialog.h"

#include <algorithm>

namespace {

// Labels and patterns alternate between the bars, so each label needs its own pattern right after
// it.
constexpr char openFilter[] = "Orvendale Presets (*.ovp)|*.ovp|All Files (*.*)|*.*";
constexpr char saveFilter[] = "Orvendale Preset (*.ovp)|*.ovp|Any File (*.*)|*.*";

void setUp(gui::OpenSaveDialog& dialog, const PresetManager& presets, const char* filter) {
    dialog.initialFolder = presets.getPath();
    dialog.filter = filter;
    dialog.defaultExtension = "ovp";
}

} // namespace

// Loading

void PresetCommands::loadPresetFile(const PresetEntry& entry) {
    // Taken before the load, and empty afterwards if the frame was destroyed meanwhile. From then
    // on `frame` must not be touched, not even to report a failure.
    const gui::SafePointer editor(&frame);
    const bool loaded = frame.plugin().loadPreset(entry);
    if (!editor)
        return;
    if (loaded)
        frame.postEvent(EditorEvent::presetLoaded);
    else
        reportLoadFailure();
}

void PresetCommands::openPresetDialog() {
    const auto dialog = frame.ui().createOpenDialog();
    setUp(*dialog, frame.plugin().getPresetManager(), openFilter);
    if (dialog->run())
        loadPresetFile(PresetEntry(dialog->path));
}

void PresetCommands::stepPreset(int direction) {
    const auto tree = frame.plugin().getPresetManager().getTree();
    const std::vector<PresetEntry> presets = tree->collectPresets();
    const auto current = std::ranges::find(presets, frame.plugin().getPresetInfo().getPath(), &PresetEntry::getPath);
    // A preset outside the tree has no neighbours. Leaving here also keeps `count` above zero for
    // the remainder below, since an empty list finds nothing.
    if (current == presets.end())
        return;

    // From the main tree, browsing never strays into the additional folders.
    const auto index = current - presets.begin();
    const auto count = index < tree->rootCount ? tree->rootCount : std::ssize(presets);
    // Adding `count` keeps the dividend from going negative. With 5 root presets out of 8,
    // stepping back from index 0 gives (0 - 1 + 5) % 5 = 4, the last root preset. Stepping on from
    // index 7 gives (7 + 1 + 8) % 8 = 0.
    loadPresetFile(presets[(index + direction + count) % count]);
}

// Saving

void PresetCommands::saveToEntry(const PresetEntry& entry) {
    if (!frame.plugin().savePreset(entry))
        reportSaveFailure(entry.getPath());
}

void PresetCommands::savePreset() {
    const auto preset = frame.plugin().getPresetInfo().get();
    // A current preset without a name is skipped silently; there is no fall-back to the Save As
    // dialog.
    if (!preset.name.empty())
        saveToEntry(PresetEntry(preset.path));
}

void PresetCommands::savePresetAs() {
    const gui::SafePointer editor(&frame);
    const auto dialog = frame.ui().createSaveDialog();
    setUp(*dialog, frame.plugin().getPresetManager(), saveFilter);
    if (dialog->run())
        saveToEntry(PresetEntry(dialog->path));
    else if (editor)
        frame.plugin().getPresetManager().rescan(); // The dialog can also rename and delete.
}

void PresetCommands::saveAsDefault() {
    saveToEntry(frame.plugin().makeDefaultPresetEntry());
}

// The preset folder

void PresetCommands::choosePresetFolder() {
    const auto dialog = frame.ui().createSelectFolderDialog();
    dialog->title = "Select a folder to store your presets";
    dialog->path = frame.plugin().getPresetManager().getPath();
    if (!dialog->run())
        return;
    frame.plugin().getPresetManager().rescan(dialog->path);
    frame.plugin().writeProductSettings();
}

void PresetCommands::restoreFactoryPresets() {
    const auto answer = frame.ui().showMessageBox(
        "Are you sure you want to restore the factory presets?\n\n"
        "If you have overwritten any factory presets or the default preset, your changes will be undone.",
        gui::MessageKind::confirmation);
    // The `&&` keeps the install from running unless the user agreed, so declining changes nothing
    // and shows no error.
    if (answer == gui::MessageResult::ok && !frame.plugin().installFactoryContent(true))
        inform("Error: Unable to restore all factory presets.\n\nPlease make sure that your current preset folder "
               "path is valid and that your preset folder is not read-only.");
}

// Messages

void PresetCommands::reportLoadFailure() {
    inform("The preset file could not be opened. It could be corrupt, from another Orvendale plug-in, or it was "
           "written by an incompatible version of this plug-in.");
}

void PresetCommands::reportSaveFailure(const std::string& path) {
    inform("An error occurred while saving the preset. Please check that the preset file is writable: " + path);
}

void PresetCommands::inform(const std::string& message) {
    frame.ui().showMessageBox(message, gui::MessageKind::information);
}
