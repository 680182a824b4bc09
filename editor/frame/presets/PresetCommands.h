#pragma once

#include "framework/presets/PresetListener.h"

#include <string>

class GenericPluginInterface;

/// Loads, saves and browses presets, with the dialogs and messages that go with it. The model does the file work.
///
/// Each command stops when the host closes the editor during one of its dialogs.
class PresetCommands final : public PresetListener {
public:
    explicit PresetCommands(GenericPluginInterface& frame) : frame(frame) {}

    void presetSelected(const PresetEntry& entry) override { loadPresetFile(entry); }
    void loadPresetFile(const PresetEntry& entry);
    void openPresetDialog();

    /// These wrap around, and do nothing when the current preset is not in the tree.
    void nextPreset() { stepPreset(1); }
    void previousPreset() { stepPreset(-1); }

    void saveToEntry(const PresetEntry& entry);
    void savePreset();
    void savePresetAs();
    void saveAsDefault();

    void choosePresetFolder();
    void restoreFactoryPresets();

    /// Modal.
    void reportLoadFailure();
    void reportSaveFailure(const std::string& path);

private:
    void stepPreset(int direction);
    void inform(const std::string& message);

    GenericPluginInterface& frame;
};
