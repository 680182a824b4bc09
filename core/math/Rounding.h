#pragma once

#include <cstdint>
#include <limits>

/// Towards zero. It saturates at the ends of the range, and NaN gives 0.
constexpr std::int32_t truncateToInt(double value) {
    using Limits = std::numeric_limits<std::int32_t>;
    if (value >= Limits::max())
        return Limits::max();
    if (value > Limits::min())
        return static_cast<std::int32_t>(value);
    return value < 0 ? Limits::min() : 0;
}

/// The nearest integer, halves away from zero. It saturates at the ends of the range, and NaN gives 0.
constexpr std::int32_t roundToInt(float value) {
    return truncateToInt(value >= 0 ? value + 0.5 : value - 0.5);
}
