/*
 * Reads and stores the preferences shared by all instances, and publishes two of them, graphics
 * acceleration and display scale, to process-wide variables. Each property change publishes first
 * and then goes on to the base class for saving. A value found under the maker's key wins over the
 * object's own when publishing, but never replaces it.
 */
#include "framework/model/SharedSettings.h"

#include "core/resources/Paths.h"
#include "core/settings/DisplayPreferences.h"
#include "core/settings/SettingSerializer.h"

using SharedSettings = GenericPlugin::SharedSettings;

namespace {

constexpr char graphicsAccelerationName[] = "GraphicsAcceleration";
constexpr char retinaEnabledName[] = "RetinaEnabled";

float forcedScaleFor(int retinaSetting) {
    constexpr int automatic = 1;
    constexpr int unitScalePercent = 100;
    // The result 0 means that no scale is forced. Otherwise 200 gives 2.0 and 150 gives 1.5, while
    // 0 or 50 gives 1.0.
    if (retinaSetting == automatic)
        return 0.0f;
    return retinaSetting < unitScalePercent ? 1.0f : static_cast<float>(retinaSetting) / unitScalePercent;
}

std::optional<int> readIfPresent(SettingSerializer& reader, const char* name) {
    // Doubles as the default for a missing entry, so a stored -1 counts as missing too.
    constexpr int absent = -1;
    const int value = reader.serializeInt(name, absent, absent);
    return value == absent ? std::nullopt : std::optional(value);
}

} // namespace

void SharedSettings::serialize(SettingSerializer& serializer) {
    // Taken before the update lock and so released after it: a save that the update lock has put
    // off still runs while other threads are kept out.
    const ScopedLock exclusive(getLock());
    // Saving after the first value read would overwrite those that are still to be read.
    const Lock hold(*this);
    serializeValue(serializer, "CorrectDigiProductIds", correctDigiProductIds);
    serializeValue(serializer, "EnableMIDIProgramChanges", enableMidiProgramChanges);
    serializeValue(serializer, graphicsAccelerationName, graphicsAcceleration);
    serializeValue(serializer, retinaEnabledName, retinaEnabled);
    serializeValue(serializer, "SavePresetItemEnabled", savePresetItemEnabled);
    serializeValue(serializer, "showInteractiveHelp", showInteractiveHelp);
    serializeValue(serializer, "showWelcomeHint", showWelcomeHint);
    serializeValue(serializer, "ShowComponentDisplays", showComponentDisplays);
}

void SharedSettings::readMakerOverrides() {
    const auto reader = createRegistryReader(getMakerRegistryRoot());
    const ScopedLock exclusive(getLock());
    makerGraphicsAcceleration = readIfPresent(*reader, graphicsAccelerationName);
    makerRetinaEnabled = readIfPresent(*reader, retinaEnabledName);
    // Needed here because the overrides are plain members, whose assignment does not call
    // `propertyChanged`.
    publish();
}

void SharedSettings::propertyChanged(AbstractProperty& property) {
    publish();
    SettingsBase::propertyChanged(property);
}

void SharedSettings::publish() {
    gui::graphicsAccelerationMode = makerGraphicsAcceleration.value_or(graphicsAcceleration.get());
    gui::forcedBackingScale = forcedScaleFor(makerRetinaEnabled.value_or(retinaEnabled.get()));
}
