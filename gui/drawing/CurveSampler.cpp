/*
 * Works out, in device pixels, where curves and straight lines cross each pixel column and how
 * much of each row they cover. `CurvePlacement` fixes the pixel geometry, then `CurveSampler`
 * slides a window of samples along the curve and passes the centre sample and its slopes to
 * `LineCrossing::at`. The resulting edges give the coverage per row. The sampler only moves
 * forward, so `next` has to be called once for each column, in order.
 */
#include "gui/drawing/CurveSampler.h"

#include "gui/drawing/Curve.h"

namespace gui {
namespace {

/// Bounds that keep every edge's row well within an int.
constexpr float farthestPixel = 32768.0f;
constexpr float widestLinePixels = 1024.0f;

/// From this reach on, a slope is a plain average and costs O(1).
constexpr int wideReach = 10;

/// NaN becomes `highest`.
float bounded(float value, float lowest, float highest) {
    // NaN fails this test and so ends at `highest`; the reverse test, `value >= highest`, would
    // let it through.
    return value < highest ? std::max(value, lowest) : highest;
}

float lineWidthPixels(float logical, float scale) {
    return logical > 0.0f ? std::min(logical * scale, widestLinePixels) : 0.0f;
}

} // namespace

CurvePlacement CurvePlacement::of(const PixelRect& visible, const Rect& destination, const Rect& area,
                                  Point curveOrigin, CurveAxes axes, float scale) {
    const PixelRect areaPixels = snapToPixels(area, scale);
    // Clipping moves the destination and the curve origin alike, so their difference holds: 10 - 0
    // and, after a cut of 4, 14 - 4 are both 10.
    const PixelPoint zero = snapToPixels(destination.topLeft() - curveOrigin, scale);
    if (axes == CurveAxes::exchanged)
        return {visible.transposed(), areaPixels.transposed(), {zero.y, zero.x}, axes, scale};
    return {visible, areaPixels, zero, axes, scale};
}

float CurvePlacement::depthOf(float row) const {
    // An area from row 10 to 30 puts row 15 at 0.25. The minimum height of 1 avoids dividing by
    // zero.
    return std::clamp((row - static_cast<float>(area.top)) / static_cast<float>(std::max(area.height(), 1)), 0.0f,
                      1.0f);
}

float LineEdge::coverage(int row) const {
    const auto top = static_cast<float>(row);
    const float bottom = top + 1.0f;
    if (bottom <= start)
        return 0.0f;
    if (top >= end)
        return 1.0f;

    const bool startsHere = start >= top;
    const bool endsHere = end < bottom;
    // An edge with `start` equal to `end` that crosses this row ends here, so the division below
    // never sees a zero length.
    if (startsHere && endsHere)
        return bottom - 0.5f * (start + end);
    const float perRow = 1.0f / (end - start);
    // The covered part is a triangle. An edge from 2.5 to 4.5 covers 0.0625 of row 2, 0.5 of row 3
    // and 0.9375 of row 4.
    if (startsHere)
        return 0.5f * (bottom - start) * (bottom - start) * perRow;
    if (endsHere)
        return 1.0f - 0.5f * (end - top) * (end - top) * perRow;
    return (top + 0.5f - start) * perRow;
}

LineCrossing LineCrossing::at(float y, float upperSlope, float lowerSlope, float width, float softness) {
    // A sloping line is taller when measured down a column: width 2 at slope 1 spans about 2.83
    // rows.
    const float upperStretch = std::sqrt(upperSlope * upperSlope + 1.0f);
    const float lowerStretch = std::sqrt(lowerSlope * lowerSlope + 1.0f);
    // Within one column the edge travels `upperSlope` rows, half of them to each side of its
    // middle. Softness widens the ramp outwards only.
    const float top = y - 0.5f * (width * upperStretch + upperSlope);
    const float bottom = y + 0.5f * (width * lowerStretch + lowerSlope);
    return {y,
            upperSlope,
            lowerSlope,
            {top - 0.5f * softness * upperStretch, top + upperSlope},
            {bottom - lowerSlope, bottom + 0.5f * softness * lowerStretch}};
}

// The initialisers build on each other, so the members must stay declared in this order: the
// widths need `scale`, `reach` the widths and `nextColumn` the reach.
CurveSampler::CurveSampler(const Gradient::Layer& layer, const CurvePlacement& placement)
    : curve(*layer.curve), scale(placement.scale), rowOfZero(static_cast<float>(placement.zero.y) + 0.5f),
      widthPixels(lineWidthPixels(layer.lineWidth, scale)), softnessPixels(lineWidthPixels(layer.softness, scale)),
      reach(std::min(static_cast<int>((widthPixels + softnessPixels) * 0.5f + 0.495f) + 1, longestReach)),
      nextColumn(placement.visible.left - placement.zero.x - reach) {
    const float radius = std::max((widthPixels + softnessPixels + 1.0f) * 0.5f, 1.0f);
    // Width 2 without softness gives a radius of 1.5 and weights of 2/3 and 1/3.
    for (int k = 0; k < reach; ++k)
        weights[k] = std::clamp(radius - static_cast<float>(k), 0.0f, 1.0f) / radius;
    // Fills all of the first window but its last sample, which `next` takes, leaving the first
    // visible column in the centre.
    while (sampleCount < 2 * reach)
        takeSample();
}

LineCrossing CurveSampler::next() {
    takeSample();
    const float left = slopeTowards(-1);
    const float right = slopeTowards(+1);
    // The upper edge follows the steepest way to a higher neighbour, the lower edge to a lower
    // one. Rows 10, 12, 15 with a reach of 1 give 2 and 3.
    return LineCrossing::at(samples[sampleCount - 1 - reach], std::max({left, -right, 0.0f}),
                            std::max({-left, right, 0.0f}), widthPixels, softnessPixels);
}

void CurveSampler::takeSample() {
    if (sampleCount == bufferLength) {
        // The next window needs the last 2 * `reach` samples, at most 104 of 127, so there is room
        // for the new one.
        sampleCount = 2 * reach;
        std::copy(samples.end() - sampleCount, samples.end(), samples.begin());
    }
    const float row = curve.y(static_cast<float>(nextColumn++) / scale) * scale + rowOfZero;
    samples[sampleCount++] = bounded(row, -farthestPixel, farthestPixel);
}

float CurveSampler::slopeTowards(int direction) const {
    const int column = sampleCount - 1 - reach;
    const auto riseBetween = [&](int inner, int outer) {
        return static_cast<float>(direction) *
               (samples[column + direction * outer] - samples[column + direction * inner]);
    };
    // All weights but the last are equal, so the inner rises collapse into a single difference.
    if (reach >= wideReach)
        return weights[0] * riseBetween(0, reach - 1) + weights[reach - 1] * riseBetween(reach - 1, reach);

    // A small turn further out must not flatten the slope next to the column.
    float slope = weights[0] * riseBetween(0, 1);
    for (int k = 1; k < reach; ++k) {
        const float term = weights[k] * riseBetween(k, k + 1);
        // With a slope of 3, a term of -1 is skipped but one of -4 is added.
        if (term * slope >= 0.0f || std::abs(term) > std::abs(slope))
            slope += term;
    }
    return slope;
}

std::optional<StraightLine> StraightLine::between(Point from, Point to, float width, float scale) {
    constexpr float shortestLength = 0.01f;
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    const auto oriented = [steep](Point point) {
        const Point limited{bounded(point.x, -farthestPixel, farthestPixel),
                            bounded(point.y, -farthestPixel, farthestPixel)};
        // Swapping the coordinates of a steep line makes x its longer axis.
        return steep ? Point{limited.y, limited.x} : limited;
    };
    Point start = oriented(from);
    Point end = oriented(to);
    if (std::abs(end.x - start.x) < shortestLength)
        return std::nullopt;

    const float slope = (end.y - start.y) / (end.x - start.x);
    if (start.x > end.x) {
        // A line includes its first point and leaves out its last, whichever way it runs.
        std::swap(start, end);
        // A flat line from 5 to 2 becomes 3 to 6, which includes 5 and leaves out 2.
        start += {1.0f, slope};
        end += {1.0f, slope};
    }
    // Limiting far points can change which axis is longer, so the slope is clamped again.
    return StraightLine{steep ? CurveAxes::exchanged : CurveAxes::normal, start * scale, end * scale,
                        std::clamp(slope, -1.0f, 1.0f), lineWidthPixels(width, scale)};
}

} // namespace gui
