#pragma once

#include "framework/model/PresetInfo.h"

/// Everything that it takes to put a model back where it was.
struct GenericPlugin::StateRecord {
    std::string label;
    PresetInfo::Value preset;
    int abSlot = 0;
    std::vector<float> values;
};

/// A fixed number of a model's states.
class GenericPlugin::StateList {
public:
    StateList(GenericPlugin& plugin, int size) : plugin(plugin), records(size) {}

    const StateRecord& operator[](int position) const { return records[position]; }

    void capture(int position, std::string label = {}) {
        records[position].label = std::move(label);
        plugin.captureState(records[position]);
    }

    void restore(int position) const { plugin.restoreState(records[position]); }

private:
    GenericPlugin& plugin;
    std::vector<StateRecord> records;
};
