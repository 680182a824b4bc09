#pragma once

#include "framework/presets/PresetLoader.h"

#include <span>
#include <vector>

/// Reads a block into memory, so that it can be applied later and as often as wanted.
class PresetPreloader final : public PresetLoader {
public:
    /// Holds the defaults of the target's parameters until a block is read.
    PresetPreloader(GenericParameterOwner& target, std::string magic);

    /// One for each parameter of the target.
    std::span<const float> getValues() const { return values; }

    /// Sets every parameter of the target. It opens no change bracket and allocates nothing.
    void applyValues() const;

    int expectedCount() const override { return static_cast<int>(values.size()); }
    void setValue(int position, float value) override { values[position] = value; }
    void setDefault(int position) override;

private:
    std::vector<float> values;
};
