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

void SettingsBase::serializeValue(SettingSerializer& serializer, const char* name, Property<bool>& property) {
    property = serializer.serializeBool(name, property, property);
}

void SettingsBase::serializeValue(SettingSerializer& serializer, const char* name, Property<int>& property) {
    property = serializer.serializeInt(name, property, property);
}
