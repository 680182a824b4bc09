#pragma once

#include "gui/Geometry.h"
#include "gui/drawing/Gradient.h"

#include <array>
#include <optional>

namespace gui {

/// Where a curve fill lies, in device pixels. Columns run along the curves: with exchanged axes, every member is
/// transposed.
struct CurvePlacement {
    /// From the arguments of `Canvas::Owner::fillPath`; `visible` is the part of `destination` that can be drawn.
    static CurvePlacement of(const PixelRect& visible, const Rect& destination, const Rect& area, Point curveOrigin,
                             CurveAxes axes, float scale);

    /// How far down the area a row lies, 0 to 1.
    float depthOf(float row) const;

    PixelRect visible;
    /// What the gradient's colours span.
    PixelRect area;
    /// The pixel in whose middle the curves' (0, 0) lies. It does not move with the clip, so a partial repaint fits.
    PixelPoint zero;
    CurveAxes axes = CurveAxes::normal;
    float scale = 1.0f;
};

/// One side of a line as a pixel column sees it: what is covered grows linearly from `start` to `end`.
struct LineEdge {
    float start = 0.0f;
    float end = 0.0f;

    /// The part of a pixel row that lies beyond the edge, 0 to 1.
    float coverage(int row) const;
};

/// Where a line crosses one pixel column.
struct LineCrossing {
    /// Of a line centred on `y`. The slopes are how steeply each edge runs away from it, and are not negative.
    static LineCrossing at(float y, float upperSlope, float lowerSlope, float width, float softness);

    int firstRow() const { return static_cast<int>(std::floor(upper.start)); }
    int lastRow() const { return static_cast<int>(std::floor(lower.end)); }

    float y = 0.0f;
    float upperSlope = 0.0f;
    float lowerSlope = 0.0f;
    LineEdge upper;
    LineEdge lower;
};

/// Walks a curve column by column for both drawing back ends. Each edge's slope is averaged over half the line's
/// width to either side, which keeps the line's thickness even round corners.
///
/// One evaluation of the curve per column; no allocation.
class CurveSampler {
public:
    /// Starts at the first visible column.
    CurveSampler(const Gradient::Layer& layer, const CurvePlacement& placement);

    /// The crossing at the current column; then steps to the next one. Always finite, whatever the curve returns.
    LineCrossing next();

private:
    static constexpr int longestReach = 52;
    static constexpr int bufferLength = 127;

    void takeSample();
    /// To the left of the column for `direction` -1, to its right for +1.
    float slopeTowards(int direction) const;

    const Curve& curve;
    float scale;
    float rowOfZero;
    float widthPixels;
    float softnessPixels;
    /// Columns looked at on each side.
    int reach;
    int nextColumn;
    int sampleCount = 0;
    std::array<float, longestReach> weights{};
    std::array<float, bufferLength> samples{};
};

/// A straight line in device pixels, walked along its longer axis. Columns run along that axis.
struct StraightLine {
    /// None for a line too short to have a direction.
    static std::optional<StraightLine> between(Point from, Point to, float width, float scale);

    CurveAxes axes = CurveAxes::normal;
    /// `start.x` < `end.x`.
    Point start;
    Point end;
    float slope = 0.0f;
    float width = 0.0f;
};

} // namespace gui
