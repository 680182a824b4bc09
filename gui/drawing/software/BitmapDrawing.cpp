// The bitmap as a drawing back end: logical coordinates become clipped pixel rectangles for the kernels.

#include "gui/drawing/Bitmap.h"
#include "gui/drawing/software/CurveFill.h"
#include "gui/drawing/software/PixelEffects.h"
#include "gui/drawing/software/RowKernels.h"

#include <cstring>

namespace gui {

// Clips against this bitmap's own pixel bounds, so the result may be empty. The drawing methods
// test for that before touching a row or calling `changed`.
PixelRect Bitmap::visiblePart(const Rect& rect) const {
    return snapToPixels(rect, backing.scale()).intersected(pixelBounds_);
}

void Bitmap::drawBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, int opacity) {
    // Where the source's pixel (0, 0) lands in this bitmap. At scale 1, a destination at (10, 10)
    // with source point (4, 0) gives (6, 10), so column 10 here reads source column 4.
    const PixelPoint offset = snapToPixels(destination.topLeft() - sourcePoint, backing.scale());
    // Intersecting with the moved source bounds keeps the reads below inside the source.
    // Destination pixels beyond its edge stay as they are.
    const PixelRect area = visiblePart(destination).intersected(source.pixelBounds().moved(offset));
    if (area.isEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = writablePixels().run(area.left, y, area.width());
        const auto sourceRow = source.pixels().run(area.left - offset.x, y - offset.y, area.width());
        // The cheapest kernel that is still right: only an opaque source at full opacity can be
        // copied, as nothing beneath shows through.
        if (opacity < fullOpacity)
            blendRow(row, sourceRow, opacity);
        else if (source.hasTransparency.get())
            blendRow(row, sourceRow);
        else
            std::memmove(row.data(), sourceRow.data(), row.size_bytes());
    }
    changed(area);
}

void Bitmap::drawMaskedBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, const Bitmap& mask,
                              Point maskPoint, int opacity) {
    const PixelPoint offset = snapToPixels(destination.topLeft() - sourcePoint, backing.scale());
    // The mask has its own offset, so it can be read from a different point than the source.
    const PixelPoint maskOffset = snapToPixels(destination.topLeft() - maskPoint, backing.scale());
    const PixelRect area = visiblePart(destination)
                               .intersected(source.pixelBounds().moved(offset))
                               .intersected(mask.pixelBounds().moved(maskOffset));
    if (area.isEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        blendRowMasked(writablePixels().run(area.left, y, area.width()),
                       source.pixels().run(area.left - offset.x, y - offset.y, area.width()),
                       mask.pixels().run(area.left - maskOffset.x, y - maskOffset.y, area.width()), opacity);
    }
    changed(area);
}

void Bitmap::drawLine(const Rect& clip, Point from, Point to, Color color, float lineWidth) {
    const PixelRect area = visiblePart(clip);
    const auto line = StraightLine::between(from, to, lineWidth, backing.scale());
    if (area.isEmpty() || !line)
        return;
    // The kernel gets the clipped area and does no bounds check against the image itself.
    strokeLine(writablePixels(), area, *line, color);
    changed(area);
}

void Bitmap::fillPath(const Gradient& gradient, const Rect& destination, const Rect& area, Point curveOrigin,
                      CurveAxes axes, int opacity) {
    const PixelRect visible = visiblePart(destination);
    if (visible.isEmpty())
        return;
    // The unclipped rectangles go along with the visible part, which alone limits the writes.
    fillCurves(writablePixels(), gradient,
               CurvePlacement::of(visible, destination, area, curveOrigin, axes, backing.scale()), opacity);
    changed(visible);
}

void Bitmap::fillRect(const Rect& rect, Color color) {
    const PixelRect area = visiblePart(rect);
    if (area.isEmpty())
        return;
    // `fillRow` blends, so a translucent colour lets the old pixels show.
    for (int y = area.top; y < area.bottom; ++y)
        fillRow(writablePixels().run(area.left, y, area.width()), toNativeColor(color));
    changed(area);
}

void Bitmap::fillGradient(const Rect& rect, const ColorRamp& ramp, ColorRamp::Direction direction) {
    const PixelRect area = visiblePart(rect);
    if (area.isEmpty())
        return;
    // The ramp is measured over the whole rectangle, not the visible part. With the left half of a
    // 100-pixel rectangle clipped away, a left-to-right ramp starts at its middle colour.
    fillRamp(writablePixels(), area, snapToPixels(rect, backing.scale()), ramp, direction);
    changed(area);
}

Color Bitmap::getPixel(Point point) const {
    const PixelPoint pixel = snapToPixels(point, backing.scale());
    return pixelAt(pixel.x, pixel.y);
}

// Unlike the rectangle methods, this one neither clips nor calls `changed` itself, but hands the
// snapped position straight to `blendPixelAt`.
void Bitmap::setPixel(Point point, Color color) {
    const PixelPoint pixel = snapToPixels(point, backing.scale());
    blendPixelAt(pixel.x, pixel.y, color);
}

} // namespace gui
