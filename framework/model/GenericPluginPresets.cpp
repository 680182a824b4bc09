// Whole states going into and out of a model: presets, the defaults, and the records of undo and A/B.

#include "framework/model/GenericPlugin.h"

#include "core/object/ScopeExit.h"
#include "core/resources/Paths.h"
#include "core/streams/BinaryDataReader.h"
#include "framework/model/CompareStates.h"
#include "framework/model/ComponentGroup.h"
#include "framework/model/SharedObjects.h"
#include "framework/presets/CustomPresetLoader.h"
#include "framework/presets/SetupArchiveFormat.h"
#include "framework/presets/SetupArchiveReader.h"

#include <algorithm>

namespace {

constexpr char interfaceDefaultsFileName[] = "InterfaceDefaults.ovd";

} // namespace

// A kind outside the groups' range, negative ones included, gets the shared manager. With two
// groups, 0 and 1 reach their own managers, while -1 and 2 reach the shared one.
PresetManager& GenericPlugin::getPresetManager(int kind) const {
    const bool isGroup = kind >= 0 && kind < std::ssize(componentGroups);
    return isGroup ? componentGroups[kind]->presetManager : shared->presetManager;
}

ComponentGroup& GenericPlugin::addComponentGroup(const std::string& folder, const std::string& extension,
                                                 const std::string& magic, int version) {
    ComponentGroup& group = *componentGroups.emplace_back(std::make_unique<ComponentGroup>(extension, magic, version));
    group.presetManager.rescan(folder);
    return group;
}

std::string GenericPlugin::getDefaultPresetName() const {
    return getFeatures().hasAudioInput ? "Default Setting" : "Default Sound";
}

// Builds the path from folder, name and extension without searching for the file, so
// `saveDefaultPreset` can create it.
PresetEntry GenericPlugin::makeDefaultPresetEntry() const {
    return PresetEntry(joinPath(getPresetManager().getPath(), getDefaultPresetName() + getPresetExtension()));
}

bool GenericPlugin::readPreset(const PresetEntry& entry) {
    BinaryFileReader reader(entry.getPath());
    CustomPresetLoader loader(*this, getStateMagic(), getPresetVersion());
    return readPresetData(loader, reader);
}

bool GenericPlugin::loadPreset(const PresetEntry& entry) {
    // The name and path change only after a successful read, so a failed load leaves the previous
    // preset as the current one.
    if (!loadValues(entry))
        return false;
    presetInfo->setNameAndPath(entry.getName(), entry.getPath());
    presetInfo->setModified(false);
    reportPresetChange();
    return true;
}

bool GenericPlugin::loadValues(const PresetEntry& entry) {
    const ParameterChangeBracket bracket(*this);
    // Copied before the read, so that the user's interface values can be put back whatever the
    // preset does to them. This happens after a failed read too.
    const std::vector<float> interfaceValues = interfaceParameters.getValues();
    const bool wasRead = readPreset(entry);

    if (!loadingDefaults) {
        interfaceParameters.setValues(interfaceValues, ChangeFlags::none);
    } else if (!interfaceParameters.empty()) {
        // There is no such file until the user has changed an interface parameter.
        const PresetEntry defaults(dataFilePath(interfaceDefaultsFileName));
        static_cast<void>(interfaceParameters.loadPresetFile(defaults, getPresetVersion()));
    }
    // A failure leaves the flag as it was, so an earlier successful load still counts.
    if (wasRead)
        presetLoaded = true;
    return wasRead;
}

void GenericPlugin::loadDefaultPreset() {
    const auto preset = getPresetManager().findPresetByName(getDefaultPresetName());
    if (!preset)
        return;
    // Must be set before the load, because `loadValues` looks at it to choose between keeping the
    // interface values and reading their stored defaults. The scope exit clears it on every way
    // out.
    loadingDefaults = true;
    const ScopeExit finish([this] { loadingDefaults = false; });
    static_cast<void>(loadPreset(*preset)); // a damaged one leaves the parameters' own defaults
}

bool GenericPlugin::savePreset(const PresetEntry& entry, int first, int count) {
    if (!getParameters().writePresetFile(entry, getPresetVersion(), first, count))
        return false;

    presetInfo->setNameAndPath(entry.getName(), entry.getPath());
    // A partial save leaves the modified flag alone, since the parameters outside the range were
    // not written.
    if (first == ParameterList::wholeList)
        presetInfo->setModified(false);
    getPresetManager().rescan();
    reportPresetChange();
    return true;
}

bool GenericPlugin::saveDefaultPreset() {
    return savePreset(makeDefaultPresetEntry());
}

void GenericPlugin::setPresetName(const std::string& newName, int length) {
    // A host that stores short program names hands back only their beginning, but never less than it keeps.
    const std::string current = presetInfo->getName();
    // With a length of 8 and "Default Sound" as the current name, "Default " has all 8 characters
    // and counts as cut, so the full name stays. "Default" has only 7 and is taken as a new name.
    // A negative length turns this test off.
    const bool isCut =
        length >= 0 && newName.size() >= static_cast<std::size_t>(length) && current.starts_with(newName);
    if (newName == current || isCut)
        return;
    const auto preset = getPresetManager().findPresetByName(newName);
    // A name that matches no known preset is still accepted, with an empty path to show that it
    // has no file.
    presetInfo->setNameAndPath(newName, preset ? preset->getPath() : std::string());
}

void GenericPlugin::saveInterfaceDefault(const AbstractPluginParameter& parameter) {
    // Parameters that are not in the interface list are ignored, and nothing is written when the
    // folder cannot be made.
    if (std::ranges::find(interfaceParameters, &parameter) == interfaceParameters.end() ||
        !createFolders(getVersionInfo().getAppDataFolder()))
        return;

    // In place, so that what other instances have stored for the other parameters stays.
    const PresetEntry defaults(dataFilePath(interfaceDefaultsFileName));
    // If the single value cannot be written, the whole list is, which also stores this instance's
    // current values of the other parameters.
    if (!interfaceParameters.writePresetFile(defaults, getPresetVersion(), parameter.getIndex(), 1))
        static_cast<void>(interfaceParameters.writePresetFile(defaults, getPresetVersion()));
}

bool GenericPlugin::installFactoryContent(bool overwrite) {
    // The result for the data folder is dropped: the return value speaks only for the presets. The
    // rescan has to follow the extraction to find the new files.
    static_cast<void>(extractSetupDocument(getVersionInfo().getAppDataFolder(), setupArchive::dataFolder, overwrite));
    const bool installed = extractSetupDocument(getPresetManager().getPath(), setupArchive::presetsFolder, overwrite);
    getPresetManager().rescan();
    return installed;
}

// Leaves the record's label alone, as `StateList::capture` has already set it.
void GenericPlugin::captureState(StateRecord& record) const {
    record.preset = presetInfo->get();
    record.abSlot = compareStates->getActive();
    record.values = getParameters().getValues();
}

void GenericPlugin::restoreState(const StateRecord& record) {
    {
        // The inner scope closes the bracket before the preset information changes and the
        // listener is told.
        const ParameterChangeBracket bracket(*this);
        getParameters().setValues(record.values, ChangeFlags::none);
        presetLoaded = true;
    }

    const PresetInfo::Value current = presetInfo->get();
    // Has to be worked out before the name and path are replaced, or the two would always match. A
    // difference in the modified flag alone does not count as another preset.
    const bool isOtherPreset = record.preset.path != current.path || record.preset.name != current.name;
    presetInfo->setNameAndPath(record.preset.name, record.preset.path);
    presetInfo->setModified(record.preset.modified);
    if (isOtherPreset)
        reportPresetChange();
    postToListener(ListenerEvent::stateRestored);
}
