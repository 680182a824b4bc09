#pragma once

#include "gui/Color.h"

#include <array>
#include <vector>

namespace gui {

/// Colours along a line, interpolated linearly between stops.
class ColorRamp {
public:
    struct Stop {
        Color color;
        float position = 0.0f;
    };

    /// Red, green, blue and alpha, each 0..255.
    using Channels = std::array<float, 4>;

    /// Which way positions 0 to 1 run across a filled rectangle.
    enum class Direction { rightToLeft, leftToRight, bottomToTop, topToBottom };

    ColorRamp() = default;
    explicit ColorRamp(const std::vector<Stop>& initialStops);

    /// Inserts by position, after the stops that have the same one.
    void addStop(Color color, float position);
    void clear();
    const std::vector<Stop>& stops() const { return stops_; }

    /// The index of the first stop beyond `position`: the number of stops if there is none, -1 for an empty ramp.
    /// O(1) when it is the one found last time.
    int findStop(float position) const;

    /// The end colours continue beyond the ends; an empty ramp is transparent black.
    Channels colorAt(float position) const;

private:
    /// The last stop found that has a predecessor, or 0.
    mutable int current = 0;
    std::vector<Stop> stops_;
};

} // namespace gui
