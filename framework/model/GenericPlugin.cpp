// A model's life: its construction, the objects that it shares with the others, and the stored settings.

#include "framework/model/GenericPlugin.h"

#include "core/platform/AsyncEventQueue.h"
#include "core/platform/Desktop.h"
#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/resources/Resources.h"
#include "core/settings/SettingSerializer.h"
#include "core/streams/BinaryDataReader.h"
#include "framework/model/CompareStates.h"
#include "framework/model/ComponentGroup.h"
#include "framework/model/DisplayProxies.h"
#include "framework/model/Settings.h"
#include "framework/model/SharedObjects.h"
#include "framework/model/UndoHistory.h"

#include <algorithm>
#include <utility>

namespace {

// Counts the process's models and ties the shared objects (version info, settings, preset manager,
// controller map) to that count: the first model creates them, the last one stores what is left
// and destroys them. A product's constructor enters through `initialize`, which fetches the stored
// settings from the registry and the controller map from a file; `shutDown` undoes it. One census
// lock covers both, so a second model waits until the first has finished loading. Where the
// controller map's lock is needed too, it is taken after the census lock, and new code should keep
// that order.
constexpr char controllerMapFileName[] = "MidiControllerMap.ovm";
constexpr char presetFolderName[] = "PresetFolder";

/// The module's models.
struct Census : LockedObject {
    int count = 0;
    ThreadId firstThread = 0;
    std::unique_ptr<SharedObjects> objects;
};

Census& census() {
    static Census instance;
    return instance;
}

/// Hosts also make plug-ins on worker threads, where posted events would never arrive.
bool runsMessageLoop(ThreadId thread) {
    const ScopedLock hold(census().getLock());
    // Zero means that no thread is recorded yet. The first thread to ask is taken to dispatch
    // messages, and stays recorded after the last model has gone; any other thread needs a visible
    // window.
    if (census().firstThread == 0)
        census().firstThread = thread;
    return thread == census().firstThread || threadHasVisibleWindow();
}

std::string readHelpFileName(const VersionInfo& product) {
    const auto reader = createRegistryReader(product.getRegistryKeyPath(), RegistryRoot::localMachine);
    return reader->serializeString("HelpFileName", {}, {});
}

bool isPresetFolderStored(const VersionInfo& product) {
    return !createRegistryReader(product.getRegistryKeyPath())->serializeString(presetFolderName, {}, {}).empty();
}

} // namespace

GenericPlugin::GenericPlugin(int numChannels)
    : GenericPluginBase(numChannels), presetInfo(std::make_unique<PresetInfo>()),
      undoHistory(std::make_unique<UndoHistory>(*this)), compareStates(std::make_unique<CompareStates>(*this)),
      uiThread(getCurrentThreadId()) {
    // Without a queue here, `setListener` opens one when an editor attaches.
    if (runsMessageLoop(uiThread))
        openEventQueue();
}

GenericPlugin::~GenericPlugin() {
    // After a product's own `shutDown` this finds no queues and a null `shared`, and does nothing.
    // From this destructor an override of `releaseSharedObjects` can no longer be reached, so the
    // product's destructor has to make the call.
    shutDown(); // for a product whose constructor threw
}

void GenericPlugin::initialize(const std::string& productName) {
    setName(productName);
    getParameters().setPresetMagic(getStateMagic());
    interfaceParameters.setPresetMagic(getStateMagic());
    displayProxies = std::make_unique<DisplayProxies>(getFeatures(), getNumChannels());

    const ScopedLock hold(census().getLock());
    const bool isFirst = census().count == 0;
    if (isFirst)
        createSharedObjects(productName);
    // Set together with the count, because `shutDown` counts down exactly when `shared` is set.
    // `createSettings` may throw after this point, and the model is still counted out.
    shared = census().objects.get();
    ++census().count;

    settings = createSettings();
    if (isFirst)
        startUpFirstModel();
    else
        readSettings();
    settings->autoSave = true;

    // Registered last, so that nothing done to the map during start-up reaches this model's
    // handler, which would mark the map as unsaved.
    const ScopedLock holdMap(shared->controllerMap.getLock());
    shared->controllerMap.changed.addHandler(this, &GenericPlugin::controllerMapChanged);
}

void GenericPlugin::createSharedObjects(const std::string& productName) {
    // Goes through the census because `shared` is not set until this returns. An override calls
    // this first, and can then use `setPresetVersion`.
    census().objects = std::make_unique<SharedObjects>(productName, getPresetExtension());
    census().objects->settings = createSharedSettings(census().objects->versionInfo);
}

std::unique_ptr<GenericPlugin::SharedSettings> GenericPlugin::createSharedSettings(const VersionInfo& productInfo) {
    return std::make_unique<SharedSettings>(productInfo);
}

std::unique_ptr<GenericPlugin::Settings> GenericPlugin::createSettings() {
    return std::make_unique<Settings>(*this);
}

void GenericPlugin::startUpFirstModel() {
    if (!loadControllerMap())
        loadFactoryControllerMap();
    shared->helpFileName = readHelpFileName(shared->versionInfo);
    // Has to precede the test for an empty preset tree, since it may move the preset root and
    // rescan.
    readSettings();
    shared->settings->autoSave = true;

    const bool isFirstRun = shared->versionInfo.isFirstRunOfVersion();
    // A failure is not worth a message at this point: "Restore Factory Presets" tries again, and explains.
    if (isFirstRun || shared->presetManager.getTree()->root.isEmpty())
        static_cast<void>(installFactoryContent(false));
    // The run is recorded after the installation, so an exception there leaves it unrecorded. If
    // the installation merely returned false, an empty tree still brings another attempt at the
    // next start.
    if (isFirstRun) {
        shared->settings->showWelcomeHint = true;
        shared->versionInfo.recordRun();
    }
}

void GenericPlugin::shutDown() {
    // Comes before the shared objects can go, because a queued program change still uses them. It
    // also runs without `initialize`, since the constructor may have opened a queue.
    closeEventQueues();
    if (!shared)
        return;

    const ScopedLock hold(census().getLock());
    {
        // The inner scope gives up the map's lock before `releaseSharedObjects` destroys the map
        // that owns it.
        const ScopedLock holdMap(shared->controllerMap.getLock());
        shared->controllerMap.changed.removeHandler(this, &GenericPlugin::controllerMapChanged);
    }
    if (--census().count == 0)
        releaseSharedObjects();
    shared = nullptr;
}

void GenericPlugin::releaseSharedObjects() {
    // Only what has changed here, or is not stored yet. What is stored may be newer, from another host, or merely
    // unusable today: a folder on a drive that is unplugged, a file that another program has locked.
    const VersionInfo& product = shared->versionInfo;
    if (shared->presetManager.getPath() != shared->settledPresetRoot ||
        (product.isFirstRunOfVersion() && !isPresetFolderStored(product)))
        writeProductSettings();
    if (shared->controllerMapIsUnsaved || !fileExists(dataFilePath(controllerMapFileName)))
        saveControllerMap();
    // `shared` and `product` dangle from here on, so an override must do its own work before it
    // calls this one.
    census().objects.reset();
}

// Like the other accessors to shared objects, usable only between `initialize` and `shutDown`, as
// `shared` is null otherwise.
const VersionInfo& GenericPlugin::getVersionInfo() const {
    return shared->versionInfo;
}

GenericPlugin::SharedSettings& GenericPlugin::getSharedSettings() const {
    return *shared->settings;
}

int GenericPlugin::getPresetVersion() const {
    return shared->presetVersion;
}

void GenericPlugin::setPresetVersion(int version) {
    census().objects->presetVersion = version;
}

const std::string& GenericPlugin::getHelpFileName() const {
    return shared->helpFileName;
}

bool GenericPlugin::defaultsToNoSideChain() const {
    return shared->defaultsToNoSideChain;
}

void GenericPlugin::readSettings() {
    serializeProductSettings(*createRegistryReader(shared->versionInfo.getRegistryKeyPath()));
    // Follows the stored values, so that the overrides have the last word.
    shared->settings->readMakerOverrides();
    settings->fitToMonitor();
}

void GenericPlugin::writeProductSettings() {
    // `shutDown` already holds this lock when the last model gets here, so it must allow the same
    // thread to enter twice.
    const ScopedLock hold(census().getLock());
    const std::string keyPath = shared->versionInfo.getRegistryKeyPath();
    // This process has stored its own changes as they were made, so any difference is another host's.
    shared->settings->serialize(*createRegistryReader(keyPath));
    // Only the shared settings were read again above. This model's own settings and the preset
    // root go out as they are in memory.
    serializeProductSettings(*createRegistryWriter(keyPath));
}

void GenericPlugin::serializeProductSettings(SettingSerializer& serializer) {
    shared->settings->serialize(serializer);
    // Still null if `createSettings` threw, in which case `shutDown` may yet come here to write.
    if (settings)
        settings->serialize(serializer);
    // Read but never written, and only ever switched on: a later read that finds false does not
    // clear it.
    if (!serializer.isWriting() && serializer.serializeBool("VST2_DefaultToNoSideChain", false, false))
        shared->defaultsToNoSideChain = true;

    serializePresetFolder(serializer);
}

void GenericPlugin::serializePresetFolder(SettingSerializer& serializer) {
    std::string root = shared->presetManager.getPath();
    if (!serializer.isWriting() && root != shared->settledPresetRoot)
        return; // an editor has just chosen it, and is about to store it
    const std::string defaultRoot = shared->versionInfo.getDocumentsFolder();
    const std::string stored = serializer.serializeString(presetFolderName, root, defaultRoot);
    if (!serializer.isWriting() && (stored != root || root.empty())) {
        const std::string usable = ensureTrailingSeparator(folderExists(stored) ? stored : defaultRoot);
        // Rescans only for a real move. With the root at "D:\Sets\" and "D:\Sets" stored, the
        // strings differ but the completed path does not, so nothing is scanned.
        if (std::exchange(root, usable) != usable)
            shared->presetManager.rescan(root);
    }
    // After a fallback to the default folder this holds the default, so `releaseSharedObjects`
    // sees no change and the stored path of an unplugged drive survives.
    shared->settledPresetRoot = root;
}

std::string GenericPlugin::dataFilePath(const std::string& fileName) const {
    return joinPath(shared->versionInfo.getAppDataFolder(), fileName);
}

ControllerMapping& GenericPlugin::getControllerMap() const {
    return shared->controllerMap;
}

bool GenericPlugin::loadControllerMap() {
    const ScopedLock hold(shared->controllerMap.getLock());
    if (!readControllerMapFile(shared->controllerMap, dataFilePath(controllerMapFileName)))
        return false;
    shared->controllerMapIsUnsaved = false;
    return true;
}

bool GenericPlugin::saveControllerMap() {
    // Every open editor saves the map after a change, each on its own thread.
    const ScopedLock hold(shared->controllerMap.getLock());
    // On failure the unsaved flag keeps its value, so a change still pending is tried again when
    // the last model goes.
    if (!createFolders(shared->versionInfo.getAppDataFolder()) ||
        !writeControllerMapFile(shared->controllerMap, dataFilePath(controllerMapFileName)))
        return false;
    shared->controllerMapIsUnsaved = false;
    return true;
}

void GenericPlugin::loadFactoryControllerMap() {
    if (resourceExists(controllerMapFileName)) {
        BinaryResourceReader reader(controllerMapFileName);
        if (shared->controllerMap.read(reader))
            return;
    }
    // Also drops whatever a failed read has left in the map.
    shared->controllerMap.clearAll();
}

GenericPlugin::PluginType GenericPlugin::getPluginType() const {
    return getFeatures().hasAudioInput ? PluginType::effect : PluginType::instrument;
}

bool GenericPlugin::getDisplayData(DisplayDataKind, std::span<const float>, std::span<float>) const {
    return false;
}

// The id is the position in `setNames`, which starts with an empty name at 0. Registering "A", "B"
// and "A" again gives 1, 2 and 1.
int GenericPlugin::registerSet(std::string_view setName) {
    auto found = std::ranges::find(setNames, setName);
    // Growing the vector invalidates `found`, so it is taken anew from `emplace`.
    if (found == setNames.end())
        found = setNames.emplace(found, setName);
    return static_cast<int>(found - setNames.begin());
}
