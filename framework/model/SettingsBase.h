#pragma once

#include "core/object/Property.h"
#include "core/object/UpdatedObject.h"
#include "framework/model/GenericPlugin.h"

/// Preferences, kept as properties and stored in the product's registry key.
class GenericPlugin::SettingsBase : public PropertyOwner, public UpdatedObject {
public:
    /// Reads or writes every value. One that is not stored stays as it is.
    virtual void serialize(SettingSerializer& serializer) = 0;

    /// While this is on, each change stores the whole object: at once, or when the update lock is released.
    Property<bool> autoSave{false};

protected:
    explicit SettingsBase(const VersionInfo& productInfo);

    void propertyChanged(AbstractProperty& property) override;

    /// For a property of type bool or int.
    static void serializeValue(SettingSerializer& serializer, const char* name, auto& property) {
        property = serialized(serializer, name, property.get());
    }

private:
    static bool serialized(SettingSerializer& serializer, const char* name, bool value);
    static int serialized(SettingSerializer& serializer, const char* name, int value);

    void update() override;

    const std::string keyPath;
};
