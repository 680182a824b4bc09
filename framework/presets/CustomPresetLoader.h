#pragma once

#include "framework/presets/PresetLoader.h"

#include <optional>
#include <vector>

class AbstractPluginParameter;

/// Loads a preset into all parameters of its target. A preset of an older version needs that version's preset map.
class CustomPresetLoader final : public PresetLoader {
public:
    /// Where one stored value goes.
    struct Slot {
        AbstractPluginParameter* parameter = nullptr; ///< Null for a value that is no longer used.
        float* mirror = nullptr;                      ///< Receives the value too, unless it is null.
        float lastValue = 0.0f;
    };

    /// How the values of an older version relate to today's parameters.
    ///
    /// As a resource it is the tag "PMap", four unused bytes, `total`, the number of stored values, then both lists,
    /// all as 32-bit integers.
    struct PresetMap {
        static constexpr int unused = -1;

        int total = 0;                  ///< The number of parameters today.
        std::vector<int> indices;       ///< The parameter that gets each stored value, or `unused`.
        std::vector<int> newParameters; ///< Those that the old version does not store.
    };

    /// With `anyVersion` every version is accepted, and the caller says with `addSlot` where the values go.
    CustomPresetLoader(GenericParameterOwner& target, std::string magic, int currentVersion);

    void addSlot(const Slot& slot) { slots.push_back(slot); }
    const std::vector<Slot>& getSlots() const { return slots; }

    std::string getPresetMapName(int version) const;
    /// Nothing when the resource is missing or malformed.
    std::optional<PresetMap> readPresetMap(int version) const;

    bool acceptVersion(int version) override;
    void prepare(int version) override;
    int expectedCount() const override { return static_cast<int>(slots.size()); }
    void setValue(int position, float value) override;
    void setDefault(int position) override;

private:
    const int currentVersion;
    std::optional<int> preparedVersion; ///< The version that the slots were built for.
    std::vector<Slot> slots;
    std::vector<int> newParameters;
};
