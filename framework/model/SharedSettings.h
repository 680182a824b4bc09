#pragma once

#include "framework/model/SettingsBase.h"

/// The preferences that all instances share. It also keeps the toolkit's two process-wide modes up to date.
class GenericPlugin::SharedSettings : public SettingsBase {
public:
    explicit SharedSettings(const VersionInfo& productInfo) : SettingsBase(productInfo) {}

    void serialize(SettingSerializer& serializer) override;

    /// Takes the two display settings that the maker's key may hold for all its products. They outrank this object's,
    /// and are never stored.
    void readMakerOverrides();

    /// `enableMidiProgramChanges`, for the audio thread.
    bool programChangesEnabled() const { return programChanges; }

    /// Only kept for other versions of the product.
    Property<bool> correctDigiProductIds{true, this};
    Property<bool> enableMidiProgramChanges{false, this};
    /// A `GraphicsAccelerationMode`.
    Property<int> graphicsAcceleration{1, this};
    /// 1 follows the monitor, 100 and more is a scale in percent, and anything else is scale 1.
    LimitedProperty<int> retinaEnabled{1, 0, 200, this};
    Property<bool> savePresetItemEnabled{false, this};
    Property<bool> showInteractiveHelp{true, this};
    Property<bool> showWelcomeHint{false, this};
    Property<bool> showComponentDisplays{true, this};

protected:
    void propertyChanged(AbstractProperty& property) override;

private:
    void publish();

    std::optional<int> makerGraphicsAcceleration;
    std::optional<int> makerRetinaEnabled;
    std::atomic<bool> programChanges{false};
};
