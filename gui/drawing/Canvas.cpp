/*
 * Turns drawing calls in canvas coordinates into calls on the owner. Bitmaps, rectangles and
 * gradients pass through `place`, which clips them and moves them to the snapped origin, and the
 * canvas's opacity is applied on the way. Where clipping cuts off the top left, source, mask and
 * curve points move by the same amount, so the picture stays put. Tiling and dashes are worked out
 * by free functions that hand each piece to a callback.
 */
#include "gui/drawing/Canvas.h"

#include "gui/drawing/Bitmap.h"
#include "gui/drawing/Text.h"

#include <limits>

namespace gui {
namespace {

/// The length that tiling keeps at each end of an image that is `thickness` across; a thin bar keeps square ends.
float edgeLength(float sourceLength, float thickness, float destinationLength, float minimumEdge) {
    // The minimum may exceed a third of the source, but half the destination has the last word, so
    // the two edges cannot overlap. A source of 30 with thickness 8 gives 8; a destination of 10
    // reduces that to 5.
    const float edge = std::max(std::min(sourceLength / 3.0f, thickness), minimumEdge);
    return std::min(edge, destinationLength * 0.5f);
}

/// A stretch of one axis of an image.
struct Extent {
    float start;
    float end;

    float length() const { return end - start; }
};

/// Calls `draw(source start, destination extent)` for both edges, then for each repetition of the middle.
template <typename Draw>
void forEachTile(Extent source, Extent destination, float thickness, float minimumEdge, float scale, Draw draw) {
    if (!coordinatesDiffer(source.length(), destination.length())) {
        draw(source.start, destination);
        return;
    }
    // Truncating to whole device pixels keeps the edge from ending inside one: 3.7 at scale 2
    // becomes 3.5.
    const float edge =
        std::trunc(edgeLength(source.length(), thickness, destination.length(), minimumEdge) * scale) / scale;
    // At least 1, so the walk advances even when the edges use up the source. For a source of 0 to
    // 30, edges of 8 and a destination of 0 to 50, the middle of 14 starts at 8, 22 and 36, and
    // the last piece is cut at 42.
    const float middle = std::max(source.length() - 2.0f * edge, 1.0f);
    const float middleEnd = destination.end - edge;
    draw(source.start, Extent{destination.start, destination.start + edge});
    draw(source.end - edge, Extent{middleEnd, destination.end});
    // The second test ends the walk where a step is lost in the float's precision.
    for (float at = destination.start + edge; at < middleEnd && at + middle > at; at += middle)
        draw(source.start + edge, Extent{at, std::min(at + middle, middleEnd)});
}

float tiledSourceCoordinate(float at, float sourceLength, float thickness, float destinationLength, float minimumEdge) {
    const float edge = edgeLength(sourceLength, thickness, destinationLength, minimumEdge);
    if (at < edge)
        return at;
    if (at >= destinationLength - edge)
        return sourceLength - (destinationLength - at);
    const float middle = sourceLength - 2.0f * edge;
    // With source 30, edge 8 and destination 50, 25 maps to 8 + fmod(17, 14) = 11. A divisor of 0
    // would give NaN, hence the 1.
    return edge + std::fmod(at - edge, middle > 0.0f ? middle : 1.0f);
}

/// Calls `fill` with each piece of a horizontal line from the origin.
template <typename Fill>
void forEachDash(float length, float thickness, float dash, Fill fill) {
    const float start = std::min(length, 0.0f);
    const float end = std::max(length, 0.0f);
    const float dashLength = std::abs(dash);
    if (dashLength <= std::numeric_limits<float>::epsilon()) {
        // A solid line reaches `thickness` past its end, so length 0 still leaves a square.
        fill(Rect{start, 0.0f, end + thickness, thickness});
        return;
    }
    const float period = 2.0f * dashLength;
    // Length 20 with dashes of 4 fills 0 to 4, 8 to 12 and 16 to 20. The second test stops the
    // loop once a step no longer changes `x`.
    for (float x = start; x < end && x + period > x; x += period)
        fill(Rect{x, 0.0f, x + dashLength, thickness});
}

} // namespace

Canvas::SavedState::SavedState(Canvas& canvasToRestore)
    : canvas(canvasToRestore), clip(canvas.clip.get()), opacity(canvas.opacity.get()), origin(canvas.origin.get()) {}

Canvas::SavedState::~SavedState() {
    // The saved clip is expressed relative to the saved origin, so the two have to be restored
    // together.
    canvas.clip = clip;
    canvas.opacity = opacity;
    canvas.origin = origin;
}

float Canvas::scale() const {
    return owner_.deviceBacking().scale();
}

Point Canvas::snappedOrigin() const {
    // Only the result is rounded. `origin` keeps its fraction, so nested moves do not add up
    // rounding errors.
    const PixelPoint pixel = snapToPixels(origin.get(), scale());
    return {static_cast<float>(pixel.x) / scale(), static_cast<float>(pixel.y) / scale()};
}

void Canvas::moveOrigin(Point point) {
    origin = origin.get() + point;
    // The clip moves the opposite way: with the origin at 10 and a clip from 0 to 100, moving by 5
    // gives 15 and -5 to 95, still 10 to 110 on the owner.
    clip = clip.get().moved(-point);
}

/// What is drawn moves to a whole pixel with the origin, while the clip stays exactly where it is.
Canvas::Placement Canvas::place(const Rect& rect) const {
    const Point snapped = snappedOrigin();
    // Rounding the origin would drag the clip along, so the difference is put back before
    // intersecting.
    const Rect visible = rect.intersected(clip.get().moved(origin.get() - snapped));
    // If `rect` starts at 0 and the clip at 4, `cut` is 4, which callers add to their source
    // points.
    return {visible.moved(snapped), visible.topLeft() - rect.topLeft()};
}

void Canvas::drawBitmap(const Bitmap& bitmap, const Rect& destination, Point sourcePoint, int bitmapOpacity) {
    const auto [visible, cut] = place(destination);
    owner_.drawBitmap(bitmap, visible, sourcePoint + cut,
                      mul255(opacity.get(), std::clamp(bitmapOpacity, 0, fullOpacity)));
}

void Canvas::drawBitmapAt(const Bitmap& bitmap, Point topLeft, int bitmapOpacity) {
    drawBitmap(bitmap, bitmap.bounds().moved(topLeft), {}, bitmapOpacity);
}

void Canvas::drawMaskedBitmap(const Bitmap& bitmap, const Rect& destination, Point sourcePoint, const Bitmap& mask,
                              Point maskPoint) {
    // Bitmap and mask points take the same cut, which keeps them aligned under a partial clip.
    const auto [visible, cut] = place(destination);
    owner_.drawMaskedBitmap(bitmap, visible, sourcePoint + cut, mask, maskPoint + cut, opacity.get());
}

void Canvas::drawBitmapTiled(const Bitmap& bitmap, const Rect& source, const Rect& destination, int bitmapOpacity,
                             float minimumEdge) {
    if (bitmap.isEmpty() || destination.isEmpty())
        return;
    const auto drawRow = [&](float sourceTop, Extent rows) {
        const auto drawTile = [&](float sourceLeft, Extent columns) {
            drawBitmap(bitmap, {columns.start, rows.start, columns.end, rows.end}, {sourceLeft, sourceTop},
                       bitmapOpacity);
        };
        // A horizontal edge is limited by the bitmap's height and a vertical one by its width.
        // Rows are the outer walk, so each row repeats all its columns.
        forEachTile({source.left, source.right}, {destination.left, destination.right}, bitmap.height(), minimumEdge,
                    scale(), drawTile);
    };
    forEachTile({source.top, source.bottom}, {destination.top, destination.bottom}, bitmap.width(), minimumEdge,
                scale(), drawRow);
}

void Canvas::drawText(const Text& text, Point topLeft, int textOpacity) {
    drawBitmapAt(text.bitmap(), {topLeft.x, topLeft.y + text.yOffset()}, textOpacity);
}

void Canvas::fillRect(const Rect& rect, Color color) {
    // The owner's `fillRect` takes no opacity, so it goes into the colour.
    owner_.fillRect(place(rect).visible, color.faded(opacity.get()));
}

void Canvas::drawRect(const Rect& rect, Color color, float thickness) {
    const Rect outer = rect.grown(thickness);
    // The side strips own the corners and the strips do not overlap, so a translucent colour is
    // not blended twice.
    fillRect({rect.left, outer.top, rect.right, rect.top}, color);
    fillRect({rect.right, outer.top, outer.right, outer.bottom}, color);
    fillRect({rect.left, rect.bottom, rect.right, outer.bottom}, color);
    fillRect({outer.left, outer.top, rect.left, outer.bottom}, color);
}

void Canvas::drawHorizontalLine(float length, Color color, float thickness, float dash) {
    forEachDash(length, thickness, dash, [&](const Rect& piece) { fillRect(piece, color); });
}

void Canvas::drawVerticalLine(float length, Color color, float thickness, float dash) {
    forEachDash(length, thickness, dash, [&](const Rect& piece) { fillRect(piece.transposed(), color); });
}

void Canvas::fillGradient(const Gradient& gradient, const Rect& area, Point curveOrigin) {
    const auto [visible, cut] = place(area);
    // The whole area goes along with the visible part, because the colours span it and must not
    // shift when the clip changes.
    owner_.fillPath(gradient, visible, area.moved(snappedOrigin()), curveOrigin + cut, CurveAxes::normal,
                    opacity.get());
}

void Canvas::drawCurve(const Curve& curve, float width, Color color) {
    const Rect area{0.0f, clip.get().top, width, clip.get().bottom};
    // Passing the area's corner as the curve origin cancels its offset: with the clip's top at
    // -20, curve value 0 still lands on the canvas's y = 0.
    fillGradient(Gradient{curve, color, {}, {}, 1.0f}, area, area.topLeft());
}

Point tiledSourcePoint(Point point, const Bitmap& bitmap, const Rect& destination, float minimumEdge) {
    // Takes the whole bitmap as the source, so it matches a `drawBitmapTiled` call whose `source`
    // is the bitmap's full bounds.
    return {tiledSourceCoordinate(point.x, bitmap.width(), bitmap.height(), destination.width(), minimumEdge),
            tiledSourceCoordinate(point.y, bitmap.height(), bitmap.width(), destination.height(), minimumEdge)};
}

} // namespace gui
