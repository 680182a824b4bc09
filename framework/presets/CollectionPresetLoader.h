#pragma once

#include "framework/presets/PresetLoader.h"

class ParameterList;

/// Loads a block into the parameters of a list, in list order.
class CollectionPresetLoader final : public PresetLoader {
public:
    explicit CollectionPresetLoader(ParameterList& list);

    int expectedCount() const override;
    void setValue(int position, float value) override;
    void setDefault(int position) override;

private:
    ParameterList& list;
};
