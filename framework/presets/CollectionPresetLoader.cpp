/*
 * Maps each position of a block straight to the parameter at that position in the list, so stored
 * presets depend on the list keeping its order.
 */
#include "framework/presets/CollectionPresetLoader.h"

#include "framework/parameters/ParameterList.h"

CollectionPresetLoader::CollectionPresetLoader(ParameterList& list)
    : PresetLoader(list.getOwner(), list.getPresetMagic()), list(list) {}

int CollectionPresetLoader::expectedCount() const {
    return list.size();
}

void CollectionPresetLoader::setValue(int position, float value) {
    list[position].setValue(value, ChangeFlags::none);
}

void CollectionPresetLoader::setDefault(int position) {
    setValue(position, list[position].getDefault());
}
