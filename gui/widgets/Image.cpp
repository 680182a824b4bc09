/*
 * Draws one bitmap according to the stretch mode, and answers hit tests by mapping the point back
 * through the same placement. New pixels may resize the control, and they lead to a fresh `opaque`
 * flag. Resizing and property changes renew that flag as well, since it depends on size, mode and
 * bitmap together.
 */
#include "gui/widgets/Image.h"

#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

namespace {

constexpr float defaultEdgeSize = 32.0f;

} // namespace

Image::Image(UserInterface& userInterface) : Control(userInterface), bitmap(userInterface.createBitmap()) {
    bitmap->pixelsChanged.setPrimaryHandler(this, &Image::bitmapChanged);
}

Point Image::centeredOrigin() const {
    const Point centered = localBounds().center() - bitmap->bounds().center();
    // A bitmap 120 wide in a control 100 wide would start at -10; a `minimumOrigin` of 0 raises
    // that to 0, so the overhang falls on the right.
    return {std::max(centered.x, minimumOrigin.get().x), std::max(centered.y, minimumOrigin.get().y)};
}

void Image::paint(Canvas& canvas) {
    if (stretchMode == StretchMode::tiled)
        canvas.drawBitmapTiled(*bitmap, bitmap->bounds(), localBounds(), fullOpacity, edgeSize);
    else if (stretchMode == StretchMode::centered)
        paintCentered(canvas);
    else
        canvas.drawBitmapAt(*bitmap, {});
}

void Image::paintCentered(Canvas& canvas) const {
    const Rect source = bitmap->bounds();
    const Rect placed = source.moved(centeredOrigin());
    canvas.drawBitmapAt(*bitmap, placed.topLeft());

    // An `edgeSize` below 1 means the default, a larger one loses its fraction, and neither may
    // exceed the bitmap's width. An edge of 32 gives a `keptEdge` of 8.
    const float edge = std::min(edgeSize >= 1.0f ? std::trunc(edgeSize.get()) : defaultEdgeSize, source.right);
    const float keptEdge = std::trunc(edge / 4);
    canvas.drawBitmapTiled(*bitmap, {0.0f, 0.0f, edge, source.bottom}, {0.0f, placed.top, placed.left, placed.bottom},
                           fullOpacity, keptEdge);
    canvas.drawBitmapTiled(*bitmap, {source.right - edge, 0.0f, source.right, source.bottom},
                           {placed.right, placed.top, width(), placed.bottom}, fullOpacity, keptEdge);
}

int Image::alphaAt(Point point) const {
    if (bitmap->isEmpty())
        return 0;
    if (stretchMode == StretchMode::tiled) {
        point = tiledSourcePoint(point, *bitmap, localBounds(), edgeSize);
    } else if (stretchMode == StretchMode::centered) {
        point -= centeredOrigin();
        // Points over the side strips are tested against the bitmap's outermost column on that
        // side.
        point.x = std::max(0.0f, std::min(point.x, bitmap->width() - 1.0f));
    }
    return bitmap->getPixel(point).alpha;
}

void Image::bitmapChanged() {
    const Lock oneUpdate(*this);
    if (stretchMode == StretchMode::sizeToImage)
        setSize(bitmap->width(), bitmap->height());
    // Needed even after setSize: the size may be unchanged while the new pixels differ in
    // transparency.
    updateOpaque();
    invalidate();
}

void Image::updateOpaque() {
    // When centred, the side strips fill the width, so only the height and the top have to match.
    const bool fillsBounds =
        stretchMode == StretchMode::centered
            ? !coordinatesDiffer(bitmap->height(), height()) && !coordinatesDiffer(centeredOrigin().y, 0.0f)
            : stretchMode == StretchMode::tiled || propertyValuesEqual(bitmap->bounds(), localBounds());
    opaque = fillsBounds && !bitmap->isEmpty() && !bitmap->hasTransparency;
}

void Image::resized() {
    updateOpaque();
    Control::resized();
}

void Image::propertyChanged(AbstractProperty& property) {
    if (isOneOf(property, stretchMode, edgeSize, minimumOrigin)) {
        updateOpaque();
        invalidate();
    } else {
        Control::propertyChanged(property);
    }
}

} // namespace gui
