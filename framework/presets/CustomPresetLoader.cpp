/*
 * Turns a preset version into a table of slots, one for each stored value, and then sends the
 * values through it. `acceptVersion` builds the slots, from the identity for the current version
 * or from a resource for an older one, so it has to run before `expectedCount` and `prepare` mean
 * anything. With `anyVersion` the slots are those that the caller added.
 */
#include "framework/presets/CustomPresetLoader.h"

#include "core/resources/Resources.h"
#include "core/streams/BinaryDataReader.h"
#include "core/text/NumberText.h"
#include "framework/parameters/AbstractPluginParameter.h"

#include <algorithm>
#include <numeric>

namespace {

using PresetMap = CustomPresetLoader::PresetMap;

constexpr char presetMapTag[] = "PMap";

/// Fails the reader unless it holds `count` integers in [lowest, limit).
std::vector<int> readIndices(BinaryDataReader& reader, int count, int lowest, int limit) {
    std::vector<int> indices;
    // Stopping at the first failed read keeps a huge count from growing the list beyond the data.
    // A negative count reads nothing and fails the reader below.
    while (reader.good() && std::ssize(indices) < count)
        indices.push_back(reader.readInt());
    if (count < 0 || std::ranges::any_of(indices, [=](int index) { return index < lowest || index >= limit; }))
        reader.fail();
    return indices;
}

PresetMap identityMap(int numParameters) {
    PresetMap map{numParameters, std::vector<int>(numParameters), {}};
    std::iota(map.indices.begin(), map.indices.end(), 0);
    return map;
}

void resetToDefault(AbstractPluginParameter& parameter) {
    parameter.setValue(parameter.getDefault(), ChangeFlags::none);
}

} // namespace

CustomPresetLoader::CustomPresetLoader(GenericParameterOwner& target, std::string magic, int currentVersion)
    : PresetLoader(target, std::move(magic)), currentVersion(currentVersion) {}

std::string CustomPresetLoader::getPresetMapName(int version) const {
    return "PresetMap_" + getMagic(version) + "_" + formatInt(version) + ".ovpresetmap";
}

std::optional<PresetMap> CustomPresetLoader::readPresetMap(int version) const {
    const std::string name = getPresetMapName(version);
    if (!resourceExists(name))
        return std::nullopt;

    BinaryResourceReader reader(name);
    if (reader.readTag() != presetMapTag)
        return std::nullopt;
    PresetMap map;
    map.total = reader.readInt();
    const int storedCount = reader.readInt();
    if (map.total < 1 || storedCount < 1)
        return std::nullopt;

    map.indices = readIndices(reader, storedCount, PresetMap::unused, map.total);
    // The parameters that no stored value feeds must be listed as new. With a total of 10 and 9
    // stored values, one of them unused, 8 are used and 2 new indices follow. More used values
    // than parameters give a negative count, which fails the reader.
    const int usedCount = storedCount - static_cast<int>(std::ranges::count(map.indices, PresetMap::unused));
    map.newParameters = readIndices(reader, map.total - usedCount, 0, map.total);
    return reader.good() ? std::optional(std::move(map)) : std::nullopt;
}

bool CustomPresetLoader::acceptVersion(int version) {
    // The slots of the last accepted version are still in place, so loading that version again
    // reads no map.
    if (currentVersion == anyVersion || version == preparedVersion)
        return true;
    if (version < 1 || version > currentVersion)
        return false;

    const int numParameters = getTarget().getNumParameters();
    auto map = version == currentVersion ? identityMap(numParameters) : readPresetMap(version);
    // A refusal returns before the slots are cleared, which leaves those of the version prepared
    // earlier usable.
    if (!map || map->total != numParameters)
        return false;

    slots.clear();
    for (const int index : map->indices)
        addSlot({index == PresetMap::unused ? nullptr : &getTarget().getParameter(index)});
    newParameters = std::move(map->newParameters);
    preparedVersion = version;
    return true;
}

// No stored position leads to these parameters, so neither `setValue` nor `setDefault` would reach
// them.
void CustomPresetLoader::prepare(int) {
    for (const int index : newParameters)
        resetToDefault(getTarget().getParameter(index));
}

void CustomPresetLoader::setValue(int position, float value) {
    Slot& slot = slots[position];
    if (slot.parameter)
        slot.parameter->setValue(value, ChangeFlags::none);
    if (slot.mirror)
        *slot.mirror = value;
    slot.lastValue = value;
}

void CustomPresetLoader::setDefault(int position) {
    if (AbstractPluginParameter* parameter = slots[position].parameter)
        resetToDefault(*parameter);
}
