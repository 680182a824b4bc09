/*
 * Supplies registration, clamping and the defaults of the virtual functions: unless overridden, a
 * parameter is a single host part, its text is cut to length, and typed text is not understood.
 */
#include "framework/parameters/AbstractPluginParameter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

// `name` points into `baseName`, which therefore has to be declared, and so initialised, before
// it.
AbstractPluginParameter::AbstractPluginParameter(GenericParameterOwner& owner, Kind kind, std::string name)
    : owner(owner), kind(kind), baseName(std::move(name)), name(baseName.c_str()), index(owner.addParameter(*this)) {}

float AbstractPluginParameter::clampToRange(float value) const {
    return value >= getMin() ? std::min(value, getMax()) : getMin();
}

float AbstractPluginParameter::normalizeForHost(float value, int /*part*/) const {
    return normalize(value);
}

std::optional<float> AbstractPluginParameter::hostToValue(float normalized, int /*part*/) const {
    return denormalize(normalized);
}

std::optional<int> AbstractPluginParameter::valueForKey(int /*key*/) const {
    return std::nullopt;
}

std::string AbstractPluginParameter::valueToText(float value, int maxLength) const {
    return valueToString(value).substr(0, static_cast<std::size_t>(std::max(maxLength, 0)));
}

std::optional<float> AbstractPluginParameter::textToValue(std::string_view /*text*/) const {
    return std::nullopt;
}

float AbstractPluginParameter::applyRelativeChange(float value, float from, float to) const {
    const float plainFrom = valueToPlain(from);
    // From 2 to 3 is a factor of 1.5, so a plain 4 becomes 6. From 0 there is no ratio, and going
    // to 3 adds 3 to the value.
    if (std::abs(plainFrom) > FLT_EPSILON)
        return plainToValue(valueToPlain(value) * (valueToPlain(to) / plainFrom));
    return value + (to - from);
}
