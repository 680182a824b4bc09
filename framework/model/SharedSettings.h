#pragma once

#include "core/platform/CriticalSection.h"
#include "core/settings/DisplayPreferences.h"
#include "framework/model/SettingsBase.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

/// The preferences that all instances share. It also keeps the toolkit's two process-wide modes up to date.
///
/// Any thread may use it: a host may make an instance, which reads them all again, while an editor changes one.
class GenericPlugin::SharedSettings : public SettingsBase, private LockedObject {
public:
    /// A property whose change holds the owner's lock until it is stored. Reading takes none, so the audio thread may.
    template <typename T>
    class Value final : public AbstractProperty {
    public:
        Value(SharedSettings& owner, T initial, T minimum = std::numeric_limits<T>::min(),
              T maximum = std::numeric_limits<T>::max())
            : AbstractProperty(&owner), lock(owner.getLock()), value(initial), minimum(minimum), maximum(maximum) {}

        Value& operator=(T wanted) {
            const T limited = std::clamp(wanted, minimum, maximum);
            const ScopedLock hold(lock);
            if (value.exchange(limited) != limited)
                notify();
            return *this;
        }

        T get() const { return value; }
        operator T() const { return value; }

    private:
        CriticalSection& lock;
        std::atomic<T> value;
        const T minimum;
        const T maximum;
    };

    explicit SharedSettings(const VersionInfo& productInfo) : SettingsBase(productInfo) {}

    void serialize(SettingSerializer& serializer) override;

    /// Takes the two display settings that the maker's key may hold for all its products. They outrank this object's,
    /// and are never stored.
    void readMakerOverrides();

    /// Only kept for other versions of the product.
    Value<bool> correctDigiProductIds{*this, true};
    Value<bool> enableMidiProgramChanges{*this, false};
    /// A `GraphicsAccelerationMode`.
    Value<int> graphicsAcceleration{*this, graphicsMode::openGl60Hz};
    /// 1 follows the monitor, 100 and more is a scale in percent, and anything else is scale 1.
    Value<int> retinaEnabled{*this, 1, 0, 200};
    Value<bool> savePresetItemEnabled{*this, false};
    Value<bool> showInteractiveHelp{*this, true};
    Value<bool> showWelcomeHint{*this, false};
    Value<bool> showComponentDisplays{*this, true};

protected:
    void propertyChanged(AbstractProperty& property) override;

private:
    void publish();

    std::optional<int> makerGraphicsAcceleration;
    std::optional<int> makerRetinaEnabled;
};
