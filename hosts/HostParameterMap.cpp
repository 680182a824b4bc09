/*
 * Translates between the plug-in's parameters and the host's flat list of values from 0 to 1. The
 * constructor builds the entries part by part, links those of one parameter through `next` and
 * names them. After that only the cached values change. Conversions look up the entry and leave
 * the arithmetic to the parameter, given the entry's part. setValue carries a host's change to the
 * parameter, and collectChanges brings the parameter's present value back into the cache.
 */
#include "hosts/HostParameterMap.h"

#include "framework/processor/GenericPluginBase.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr char otherPartText[] = "(Other)";

/// A later part shows 0 for every value that is not its own.
constexpr float smallestOwnedHostValue = 0.001f;

/// In the owner's list of parameter numbers: the last part, which has all parameters.
constexpr int closingPart = -1;

/// NaN becomes 0.
float clampHostValue(float hostValue) {
    return hostValue > 0.0f ? std::min(hostValue, 1.0f) : 0.0f;
}

std::string namePrefix(int chainPosition) {
    if (chainPosition == 0)
        return {};
    return chainPosition == 1 ? "Ex " : "Ex" + std::to_string(chainPosition) + " ";
}

} // namespace

float HostParameterMap::Entry::currentHostValue() const {
    return parameter.normalizeForHost(parameter.getValue(), part);
}

HostParameterMap::HostParameterMap(GenericPluginBase& owner, GenericParameterOwner* processor) : processor(processor) {
    build(owner);
    assignNames();
}

// Each part appends the parameters that are new in it, then the older lists that grew. So no host index ever moves.
void HostParameterMap::build(const GenericPluginBase& owner) {
    const std::span<const int> numbers = owner.getParameterNumbers();
    // With the numbers 20, 25, -1 and 30 parameters in all, the ends are 20, 25 and 30, which
    // makes three parts. Whatever follows the closing mark is ignored.
    std::vector<int> partEnds(numbers.begin(), std::ranges::find(numbers, closingPart));
    partEnds.push_back(owner.getNumParameters());

    int part = 0;
    for (const int end : partEnds) {
        // Fixed before this part's new parameters are added, so that the second loop does not
        // chain a second entry to one of them.
        const int numOlder = static_cast<int>(firstEntries.size());
        for (int index = numOlder; index < end; ++index) {
            firstEntries.push_back(size());
            entries.emplace_back(owner.getParameter(index), part);
        }
        for (int index = 0; index < numOlder; ++index) {
            if (AbstractPluginParameter& parameter = owner.getParameter(index); parameter.valueForKey(part - 1)) {
                // size() is the host index that the next emplace_back will fill, so the link has
                // to be set first. If part 0 has 20 parameters and part 1 brings 5 more, the first
                // older list that grew gets host index 25.
                entryAt(getLastEntry(index)).next = size();
                entries.emplace_back(parameter, part);
            }
        }
        ++part;
    }
}

void HostParameterMap::assignNames() {
    for (int index = 0; index < std::ssize(firstEntries); ++index) {
        int position = 0;
        forEachEntry(index, [&](int hostIndex) {
            Entry& entry = entryAt(hostIndex);
            entry.name = namePrefix(position++) + entry.parameter.getBaseName();
        });
    }
}

const HostParameterMap::Entry* HostParameterMap::findEntry(int hostIndex) const {
    return contains(hostIndex) ? &entries[static_cast<std::size_t>(hostIndex)] : nullptr;
}

AbstractPluginParameter* HostParameterMap::findParameter(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? &entry->parameter : nullptr;
}

std::string_view HostParameterMap::getName(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? entry->name : std::string_view();
}

float HostParameterMap::getResetValue(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? getValue(hostIndex, entry->parameter.getDefault()) : 0.0f;
}

int HostParameterMap::getStepCount(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    if (!entry || entry->parameter.getKind() != AbstractPluginParameter::Kind::indexed)
        return 0;

    const AbstractPluginParameter& list = entry->parameter;
    // valueForKey gives the last value that a part covers, or nothing when the list ends within
    // it. Take a list with maximum 7 whose part 0 ends at 4: the first entry has 4 steps, for 0 to
    // 4, and the next has 7 - 4 = 3, since its 0 stands for another part.
    const int last = list.valueForKey(entry->part).value_or(static_cast<int>(list.getMax()));
    return entry->part > 0 ? last - list.valueForKey(entry->part - 1).value_or(0) : last;
}

int HostParameterMap::getFirstEntry(int index) const {
    return index >= 0 && index < std::ssize(firstEntries) ? firstEntries[static_cast<std::size_t>(index)] : none;
}

int HostParameterMap::getNextEntry(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? entry->next : none;
}

int HostParameterMap::getLastEntry(int index) const {
    int last = none;
    forEachEntry(index, [&](int hostIndex) { last = hostIndex; });
    return last;
}

int HostParameterMap::hostIndexForValue(int index, float value) const {
    // The first entry is the fallback: it carries the value when no later entry shows more than
    // the threshold.
    int carrier = getFirstEntry(index);
    forEachEntry(index, [&](int hostIndex) {
        if (getValue(hostIndex, value) > smallestOwnedHostValue)
            carrier = hostIndex;
    });
    return carrier;
}

float HostParameterMap::getValue(int hostIndex, float value) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? clampHostValue(entry->parameter.normalizeForHost(value, entry->part)) : 0.0f;
}

float HostParameterMap::parseValue(int hostIndex, float hostValue) const {
    const Entry* entry = findEntry(hostIndex);
    if (!entry)
        return 0.0f;
    return entry->parameter.hostToValue(clampHostValue(hostValue), entry->part).value_or(entry->parameter.getMin());
}

std::string HostParameterMap::formatValue(int hostIndex, float hostValue) const {
    const Entry* entry = findEntry(hostIndex);
    if (!entry)
        return {};
    const std::optional<float> value = entry->parameter.hostToValue(clampHostValue(hostValue), entry->part);
    return value ? entry->parameter.valueToString(*value) : otherPartText;
}

std::optional<float> HostParameterMap::parseText(int hostIndex, std::string_view text) const {
    const Entry* entry = findEntry(hostIndex);
    if (!entry)
        return std::nullopt;

    // Hosts hand back the texts that they were given.
    const int index = entry->parameter.getIndex();
    // Only later entries take this text, as the 0 that lets go of the parameter. On the first
    // entry it is read like any other text.
    if (text == otherPartText && hostIndex != getFirstEntry(index))
        return 0.0f;

    const std::optional<float> value = entry->parameter.textToValue(text);
    if (!value || std::isnan(*value) || hostIndexForValue(index, *value) != hostIndex)
        return std::nullopt;
    return getValue(hostIndex, *value);
}

float HostParameterMap::getCachedValue(int hostIndex) const {
    const Entry* entry = findEntry(hostIndex);
    return entry ? entry->value.load() : 0.0f;
}

void HostParameterMap::setValue(int hostIndex, float hostValue) {
    // NaN has to be caught here, because the clamp would make it 0 and the parameter could move.
    if (!contains(hostIndex) || std::isnan(hostValue))
        return;

    // Stored before the walk below, which reads the cached values and must see the new one.
    entryAt(hostIndex).value = clampHostValue(hostValue);
    AbstractPluginParameter& parameter = entryAt(hostIndex).parameter;

    // The last entry whose cached value stands for a value of its own part holds the parameter.
    int holder = none;
    float value = 0.0f;
    forEachEntry(parameter.getIndex(), [&](int candidate) {
        const Entry& entry = entryAt(candidate);
        if (const std::optional<float> owned = parameter.hostToValue(entry.value, entry.part)) {
            holder = candidate;
            value = *owned;
        }
    });
    // Host indices rise along a chain, so a larger holder is a later entry. Say a parameter has
    // the entries 3 and 25. While 25 holds a value of its own part, setting 3 changes only the
    // cache. Once 25 is set to 0, the parameter takes the value that 3 has cached.
    if (holder == none || holder > hostIndex)
        return;

    parameter.setValue(value, ChangeFlags::fromHost);
    if (processor)
        processor->getParameter(parameter.getIndex()).setValue(value, ChangeFlags::fromHost);
}

void HostParameterMap::collectChanges(std::vector<int>* changed) {
    for (int index = 0; index < std::ssize(firstEntries); ++index) {
        forEachEntry(index, [&](int hostIndex) {
            Entry& entry = entryAt(hostIndex);
            const float current = entry.currentHostValue();
            // The exchange comes first in the condition, so the cache is refreshed even when
            // `changed` is null. The walk goes chain by chain, so the list is not sorted: host
            // index 25 may come before 4.
            if (std::abs(entry.value.exchange(current) - current) > FLT_EPSILON && changed)
                changed->push_back(hostIndex);
        });
    }
}
