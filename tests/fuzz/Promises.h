#pragma once

// What must hold after any input, beyond what the sanitizers see. A broken promise throws `std::logic_error`.

#include "framework/parameters/ParameterList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

inline void require(bool holds, const char* promise) {
    if (!holds)
        throw std::logic_error(std::string("Broken promise: ") + promise);
}

inline void requireFinite(std::span<const float> samples) {
    require(std::ranges::all_of(samples, [](float sample) { return std::isfinite(sample); }), "samples are finite");
}

inline void requireInRange(const ParameterList& parameters) {
    for (const AbstractPluginParameter* parameter : parameters) {
        const float value = parameter->getValue();
        require(value >= parameter->getMin() && value <= parameter->getMax(), "values stay in range");
    }
}

/// Runs `load`, which says whether it accepted its input, and passes that on.
template <typename Load>
bool loadWholeOrNothing(const ParameterList& parameters, Load load) {
    const std::vector<float> before = parameters.getValues();
    const bool accepted = load();
    require(accepted || parameters.getValues() == before, "a refusal changes nothing");
    requireInRange(parameters);
    return accepted;
}
