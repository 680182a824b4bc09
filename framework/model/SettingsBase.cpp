/*
 * Saves preferences as a whole: a property change with `autoSave` on requests an update, which
 * runs `serialize` on a writer for the registry key.
 */
#include "framework/model/SettingsBase.h"

#include "core/settings/SettingSerializer.h"
#include "core/version/VersionInfo.h"

using SettingsBase = GenericPlugin::SettingsBase;

SettingsBase::SettingsBase(const VersionInfo& productInfo) : keyPath(productInfo.getRegistryKeyPath()) {}

void SettingsBase::propertyChanged(AbstractProperty&) {
    if (autoSave)
        requestUpdate();
}

void SettingsBase::update() {
    serialize(*createRegistryWriter(keyPath));
}

// The current value is also passed as the default, so a missing entry changes nothing.
bool SettingsBase::serialized(SettingSerializer& serializer, const char* name, bool value) {
    return serializer.serializeBool(name, value, value);
}

int SettingsBase::serialized(SettingSerializer& serializer, const char* name, int value) {
    return serializer.serializeInt(name, value, value);
}
