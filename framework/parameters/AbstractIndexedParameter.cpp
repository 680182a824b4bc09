/*
 * Converts between the views of a stepped parameter: position, raw value, normalised fraction,
 * host part and text. `declareRange` and `declareValueList` both end in `updatePositions`, which
 * sets the bounds that `toPosition` clamps to, and the other conversions index and divide by such
 * clamped positions. `setValue` stores the raw value but compares and reports positions.
 */
#include "framework/parameters/AbstractIndexedParameter.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <utility>

namespace {

/// The nearest of the steps 0 to `numSteps`. NaN gives 0.
int nearestStep(float normalized, int numSteps) {
    if (numSteps <= 0)
        return 0;
    const auto steps = static_cast<float>(numSteps);
    // Half a step is added so that the cast rounds: with 4 steps, 0.4 becomes (0.125 + 0.4) * 4 =
    // 2.1 and gives step 2.
    const float step = (0.5f / steps + normalized) * steps;
    return step > 0 ? static_cast<int>(std::min(step, steps)) : 0;
}

float fractionOf(int step, int numSteps) {
    return numSteps > 0 ? static_cast<float>(step) / static_cast<float>(numSteps) : 0;
}

} // namespace

AbstractIndexedParameter::AbstractIndexedParameter(GenericParameterOwner& owner, std::string name)
    : AbstractPluginParameter(owner, Kind::indexed, std::move(name)) {}

void AbstractIndexedParameter::declareRange(int minimumRaw, int maximumRaw, int newDefaultRaw) {
    declaredMin = minimumRaw;
    declaredMax = maximumRaw;
    defaultRaw = newDefaultRaw;
    rawValue = newDefaultRaw;
    // The names in use may be a view of `ownNames`, so the view is dropped before the strings are.
    valueNames = {};
    ownNames.clear();
    updatePositions();
}

void AbstractIndexedParameter::declareValueList(std::vector<int> rawValues, int firstPosition) {
    valueList = std::move(rawValues);
    valueBase = firstPosition;
    updatePositions();
}

void AbstractIndexedParameter::updatePositions() {
    minPosition = valueList.empty() ? declaredMin : valueBase;
    // Three raw values from position 1 on occupy positions 1 to 3.
    maxPosition = valueList.empty() ? declaredMax : valueBase + static_cast<int>(valueList.size()) - 1;
}

void AbstractIndexedParameter::setValueNames(std::string_view commaSeparatedNames) {
    ownNames = splitAtCommas(commaSeparatedNames);
    valueNames = ownNames;
}

void AbstractIndexedParameter::addHostPart(int lastPosition, int part) {
    hostTable.push_back({lastPosition, part});
}

int AbstractIndexedParameter::toPosition(float value) const {
    // Clamped while still a float: an int cannot hold NaN or a huge value.
    return static_cast<int>(clampToRange(value));
}

int AbstractIndexedParameter::rawAt(float value) const {
    const int position = toPosition(value);
    return valueList.empty() ? position : valueList[static_cast<std::size_t>(position - valueBase)];
}

int AbstractIndexedParameter::positionOf(int raw) const {
    if (valueList.empty())
        return raw;
    const auto found = std::ranges::find(valueList, raw);
    // A raw value that is not in the list counts as the first position; of duplicates, the first
    // is found.
    return valueBase + (found == valueList.end() ? 0 : static_cast<int>(found - valueList.begin()));
}

void AbstractIndexedParameter::setValue(float value, ChangeFlags flags) {
    const int position = toPosition(value);
    // Values that truncate to the current position are no change: at position 3, 3.7 neither
    // stores nor notifies.
    if (position == positionOf(rawValue))
        return;
    rawValue = rawAt(value);
    getOwner().parameterChanged(getIndex(), static_cast<float>(position), flags);
}

float AbstractIndexedParameter::normalize(float value) const {
    return fractionOf(toPosition(value) - minPosition, maxPosition - minPosition);
}

float AbstractIndexedParameter::denormalize(float normalized) const {
    return static_cast<float>(minPosition + nearestStep(normalized, maxPosition - minPosition));
}

AbstractIndexedParameter::PartRange AbstractIndexedParameter::rangeOfPart(int part) const {
    // With positions 0 to 9 and entries that end part 0 at 4 and part 1 at 7, part 0 covers 0 to
    // 4, part 1 covers 5 to 7 with `low` at 4, and part 2, which has no entry, keeps the upper
    // bound and covers 8 and 9. Leaving the loop early relies on ascending entries.
    PartRange range{minPosition, maxPosition, true};
    for (const HostPart& entry : hostTable) {
        if (part <= entry.part) {
            range.high = entry.lastPosition;
            break;
        }
        range.low = entry.lastPosition;
        range.isFirst = false;
    }
    return range;
}

float AbstractIndexedParameter::normalizeForHost(float value, int part) const {
    const PartRange range = rangeOfPart(part);
    const int position = toPosition(value);
    return position > range.low && position <= range.high ? fractionOf(position - range.low, range.high - range.low)
                                                          : 0;
}

std::optional<float> AbstractIndexedParameter::hostToValue(float normalized, int part) const {
    const PartRange range = rangeOfPart(part);
    const int step = nearestStep(normalized, range.high - range.low);
    // A later part shows 0 while the position lies elsewhere, so a 0 from it must not move the
    // parameter. In a part of positions 5 to 7, a third is step 1 and gives 5.
    if (step == 0 && !range.isFirst)
        return std::nullopt;
    return static_cast<float>(range.low + step);
}

std::optional<int> AbstractIndexedParameter::valueForKey(int key) const {
    const auto entry = std::ranges::find(hostTable, key, &HostPart::part);
    return entry != hostTable.end() ? std::optional(entry->lastPosition) : std::nullopt;
}

std::string AbstractIndexedParameter::valueToString(float value) const {
    // Names count from the lowest position, and the clamp keeps the index from going negative.
    const auto nameIndex = static_cast<std::size_t>(toPosition(value) - minPosition);
    return nameIndex < valueNames.size() ? valueNames[nameIndex] : formatInt(rawAt(value));
}

std::string AbstractIndexedParameter::valueToText(float value, int maxLength) const {
    return abbreviateName(valueToString(value), maxLength);
}

std::optional<int> AbstractIndexedParameter::findName(std::string_view text) const {
    auto found = std::ranges::find(valueNames, text);
    if (found == valueNames.end())
        found = std::ranges::find_if(valueNames, [text](const auto& other) { return compareNoCase(other, text) == 0; });
    return found != valueNames.end() ? std::optional(static_cast<int>(found - valueNames.begin())) : std::nullopt;
}

std::optional<float> AbstractIndexedParameter::textToValue(std::string_view text) const {
    // Names come first, so a name made of digits wins over the position of that number.
    if (const std::optional<int> nameIndex = findName(text))
        return static_cast<float>(minPosition + *nameIndex);
    const std::optional<int> position = parseInt(text);
    if (position && *position >= minPosition && *position <= maxPosition)
        return static_cast<float>(*position);
    return std::nullopt;
}
