#pragma once

#include "framework/parameters/ParameterList.h"
#include "framework/presets/PresetManager.h"

#include <deque>

/// Parts of a product that are alike, such as its envelopes, and share presets of their own.
struct ComponentGroup {
    ComponentGroup(std::string extension, std::string magic, int version)
        : presetManager(std::move(extension)), magic(std::move(magic)), version(version) {}

    /// A new, empty list for one more part's parameters.
    ParameterList& addItem(GenericParameterOwner& owner) {
        ParameterList& item = items.emplace_back(owner);
        item.setPresetMagic(magic);
        return item;
    }

    PresetManager presetManager;
    std::string magic;
    int version;
    std::deque<ParameterList> items;
};
