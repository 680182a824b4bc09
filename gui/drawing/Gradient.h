#pragma once

#include "gui/Color.h"

#include <array>
#include <span>

namespace gui {

class Curve;

/// A curve fill: one or two anti-aliased lines, the upper one first, with a vertical gradient above, between and
/// below them.
struct Gradient {
    struct Layer {
        const Curve* curve = nullptr;
        Color aboveColor;
        Color lineColor;
        Color belowColor;
        float lineWidth = 0.0f;
        /// Extra width over which the line's edges fade, in logical units like `lineWidth`.
        float softness = 0.0f;
    };

    static constexpr int maxCurves = 2;

    /// One curve between two flat colours. The curve is borrowed.
    Gradient(const Curve& curve, Color lineColor, Color aboveColor, Color belowColor, float lineWidth)
        : topColor(aboveColor), curves{{{&curve, aboveColor, lineColor, belowColor, lineWidth, 0.0f}, {}}},
          bottomColor(belowColor) {}

    /// The entries of `curves` in use.
    std::span<const Layer> layers() const {
        return std::span(curves).first(count >= maxCurves && curves.back().curve != nullptr ? maxCurves : 1);
    }

    /// At the top edge of the area, for the region above the first curve.
    Color topColor;
    /// 1 or 2.
    int count = 1;
    std::array<Layer, maxCurves> curves;
    /// At the bottom edge of the area, for the region below the last curve.
    Color bottomColor;
};

/// `exchanged` makes a fill's curves functions of y, with "above" to their left.
enum class CurveAxes { normal, exchanged };

} // namespace gui
