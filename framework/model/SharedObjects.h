#pragma once

#include "core/version/VersionInfo.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/model/SharedSettings.h"
#include "framework/presets/PresetManager.h"

/// What the models of a process share. The first one makes it and the last one deletes it.
struct SharedObjects {
    SharedObjects(const std::string& productName, const std::string& presetExtension)
        : versionInfo(productName), presetManager(presetExtension) {}

    VersionInfo versionInfo;
    ControllerMapping controllerMap;
    bool controllerMapIsUnsaved = false; ///< Guarded by the map's lock.
    PresetManager presetManager;
    /// The preset root when the settings were last read or written. Guarded by the lock that all models share.
    std::string settledPresetRoot;
    std::unique_ptr<GenericPlugin::SharedSettings> settings;
    int presetVersion = 1;
    std::string helpFileName;
    std::atomic<bool> defaultsToNoSideChain{false};
};
