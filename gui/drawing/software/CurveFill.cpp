/*
 * Paints gradient fills under curves, and straight lines, one image column at a time. `fillCurves`
 * drives a `CurveFiller`, which asks each band's sampler where its line crosses the next column,
 * then paints that column downwards: plain gradient spans through `fillSpan`, and pixel by pixel
 * where a line passes. The samplers are told no x, so columns must be visited in order and without
 * gaps. With transposed axes a "column" is a row of the image, and the same code serves both
 * cases. `strokeLine` shares the coverage arithmetic but needs no sampler.
 */
#include "gui/drawing/software/CurveFill.h"

#include "gui/drawing/software/RowKernels.h"

namespace gui {
namespace {

// In the normal case the stride is the image width, so index i is row i. Otherwise the line is
// image row `column`, with adjacent pixels.
PixelLine columnOf(PixelView image, int column, CurveAxes axes) {
    return axes == CurveAxes::normal ? PixelLine{&image.at(column, 0), image.width}
                                     : PixelLine{&image.at(0, column), 1};
}

// Truncates, so shares that add up to 1 can lose a little weight. Callers give the rest to one of
// the parts.
int weightOf(float share) {
    return static_cast<int>(fullWeight * share);
}

/// Paints the columns of one curve fill from top to bottom.
class CurveFiller {
public:
    CurveFiller(const Gradient& gradient, const CurvePlacement& where, int opacity)
        : placement(where), topColor(toNativeColor(gradient.topColor.faded(opacity))),
          bottomColor(toNativeColor(gradient.bottomColor.faded(opacity))) {
        // Colours are faded and converted once here, not for each pixel. The gradient may have no
        // more layers than `bands` has room for.
        for (const Gradient::Layer& layer : gradient.layers()) {
            Band& band = bands[bandCount++];
            band.sampler.emplace(layer, placement);
            band.above = toNativeColor(layer.aboveColor.faded(opacity));
            band.line = toNativeColor(layer.lineColor.faded(opacity));
            band.below = toNativeColor(layer.belowColor.faded(opacity));
        }
    }

    void fillNextColumn(PixelLine column) {
        // Each call to `next` moves a sampler on by one column, so it must run exactly once per
        // column, even if nothing of the line is visible there.
        for (int i = 0; i < bandCount; ++i)
            bands[i].crossing = bands[i].sampler->next();
        const Band& first = bands[0];
        const Band& last = bands[bandCount - 1];
        const PixelRect& area = placement.area;
        const int linesEnd = std::max(first.crossing.lastRow(), last.crossing.lastRow()) + 1;

        int row = std::min(first.crossing.firstRow(), last.crossing.firstRow());
        // These stops sit at the edges of the area, not at the line, so the colour depends on the
        // row alone and neighbouring columns match however the curve moves.
        fillRows(column, placement.visible.top, row, {topColor, area.top}, {first.above, area.bottom});
        if (bandCount > 1) {
            // If the first line covers rows 10 to 12 and the last 20 to 21, rows 10 to 12 are
            // drawn as line, 13 to 19 as gap, and 20 to 21 as line. If the lines overlap, the gap
            // is empty and `row` moves past the rows already painted, so that nothing is blended
            // twice.
            const int gapStart = first.crossing.lastRow() + 1;
            const int gapEnd = last.crossing.firstRow();
            drawLineRows(column, row, gapStart, 0);
            fillRows(column, gapStart, gapEnd, {first.below, gapStart - 1}, {last.above, gapEnd});
            row = std::max(gapStart, gapEnd);
        }
        drawLineRows(column, row, linesEnd, bandCount - 1);
        fillRows(column, linesEnd, placement.visible.bottom, {last.below, area.top}, {bottomColor, area.bottom});
    }

private:
    struct Band {
        std::optional<CurveSampler> sampler;
        LineCrossing crossing;
        Pixel above;
        Pixel line;
        Pixel below;
    };

    void fillRows(PixelLine column, int from, int to, SpanStop start, SpanStop end) const {
        // Only the range is clamped. The stops keep their positions, or clipping would shift the
        // gradient.
        fillSpan(column, std::max(from, placement.visible.top), std::min(to, placement.visible.bottom), start, end);
    }

    /// Rows that the line of `firstBand`, or of a later one, passes through.
    void drawLineRows(PixelLine column, int from, int to, int firstBand) const {
        for (int row = std::max(from, placement.visible.top); row < std::min(to, placement.visible.bottom); ++row) {
            const float depth = placement.depthOf(static_cast<float>(row));
            Pixel color = mix(topColor, bands[firstBand].above, toWeight(static_cast<int>(depth * fullOpacity)));
            // Each band takes the result so far as what lies above its line, so crossing lines
            // stack in band order.
            for (int i = firstBand; i < bandCount; ++i)
                color = withLine(color, bands[i], row, depth);
            column[row] = over(color, column[row]);
        }
    }

    /// Shares a pixel between what lies above the line, the line and what lies below it.
    Pixel withLine(Pixel aboveLine, const Band& band, int row, float depth) const {
        float belowShare = band.crossing.lower.coverage(row);
        float lineShare = band.crossing.upper.coverage(row) * (1.0f - belowShare);
        // A line share of 0.5 becomes 0.3 * 0.75 + 0.7 * 0.5 = 0.575, and the share below shrinks
        // by 0.425 / 0.5 to make room. A share of 0 stays 0, and 1 is left out because `uncovered`
        // would be a zero divisor.
        if (lineShare < 1.0f) {
            // Partly covered pixels get a little more, or thin lines look roped.
            constexpr float boost = 0.3f;
            const float uncovered = 1.0f - lineShare;
            lineShare = boost * (1.0f - uncovered * uncovered) + (1.0f - boost) * lineShare;
            belowShare *= (1.0f - lineShare) / uncovered;
        }
        const int lineWeight = weightOf(lineShare);
        // Each weight is capped by what is left, so the four add up to `fullWeight` and none is
        // negative.
        const int belowWeight = std::min(weightOf(belowShare * (1.0f - depth)), fullWeight - lineWeight);
        const int bottomWeight = std::min(weightOf(belowShare * depth), fullWeight - lineWeight - belowWeight);
        const int aboveWeight = fullWeight - lineWeight - belowWeight - bottomWeight;
        return pixelFromChannels([&](int channel) {
            return (channelOf(aboveLine, channel) * aboveWeight + channelOf(band.line, channel) * lineWeight +
                    channelOf(band.below, channel) * belowWeight + channelOf(bottomColor, channel) * bottomWeight) >>
                   8;
        });
    }

    // Held by reference, so the placement must outlive the filler.
    const CurvePlacement& placement;
    Pixel topColor;
    Pixel bottomColor;
    std::array<Band, Gradient::maxCurves> bands{};
    int bandCount = 0;
};

} // namespace

void fillCurves(PixelView image, const Gradient& gradient, const CurvePlacement& placement, int opacity) {
    CurveFiller filler{gradient, placement, opacity};
    for (int x = placement.visible.left; x < placement.visible.right; ++x)
        filler.fillNextColumn(columnOf(image, x, placement.axes));
}

void strokeLine(PixelView image, const PixelRect& clip, const StraightLine& line, Color color) {
    // For transposed axes the clip is swapped too, to match the line's coordinates.
    const PixelRect visible = line.axes == CurveAxes::normal ? clip : clip.transposed();
    const Pixel ink = toNativeColor(color);
    const float steepness = std::abs(line.slope);
    const int from = std::max(visible.left, static_cast<int>(std::lround(line.start.x)));
    // The end column is excluded: lines from 10 to 20 and from 20 to 30 share no column, so a
    // translucent joint is not painted twice.
    const int to = std::min(visible.right, static_cast<int>(std::lround(line.end.x)));

    for (int x = from; x < to; ++x) {
        const PixelLine column = columnOf(image, x, line.axes);
        const float center = line.start.y + line.slope * (static_cast<float>(x) - line.start.x) + 0.5f;
        const auto crossing = LineCrossing::at(center, steepness, steepness, line.width, 0.0f);
        const int endRow = std::min(crossing.lastRow() + 1, visible.bottom);
        for (int row = std::max(crossing.firstRow(), visible.top); row < endRow; ++row) {
            const float share = crossing.upper.coverage(row) * (1.0f - crossing.lower.coverage(row));
            // Mixing from transparent scales the ink by its coverage before it goes over the
            // pixel.
            column[row] = over(mix(transparentPixel, ink, weightOf(share)), column[row]);
        }
    }
}

} // namespace gui
