#pragma once

class PresetEntry;

/// Hears which preset the user chose from a menu.
class PresetListener {
public:
    virtual ~PresetListener() = default;

    virtual void presetSelected(const PresetEntry& entry) = 0;
};
