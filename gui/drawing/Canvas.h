#pragma once

#include "core/object/Property.h"
#include "gui/Color.h"
#include "gui/Geometry.h"
#include "gui/drawing/Gradient.h"

namespace gui {

class Bitmap;
class DeviceBacking;
class Text;

/// The drawing context of a control. It clips each primitive, moves it to the origin, snaps that to a device pixel
/// and hands it to its owner: a bitmap or the OpenGL renderer.
///
/// Coordinates are logical and opacities run from 0 to 255. One thread at a time.
class Canvas {
public:
    /// A drawing back end. Coordinates are logical, in the owner's own space; rectangles are already clipped and may
    /// be empty.
    class Owner {
    public:
        virtual ~Owner() = default;

        virtual DeviceBacking& deviceBacking() const = 0;

        /// `sourcePoint` in the bitmap lands on the destination's top left.
        virtual void drawBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, int opacity) = 0;

        /// As `drawBitmap`, with each pixel's opacity multiplied by the mask's alpha.
        virtual void drawMaskedBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint,
                                      const Bitmap& mask, Point maskPoint, int opacity) = 0;

        /// An anti-aliased straight line.
        virtual void drawLine(const Rect& clip, Point from, Point to, Color color, float width) = 0;

        /// Draws the `destination` part of a fill whose colours span `area`. `curveOrigin` is the curve coordinate
        /// at the destination's top left.
        virtual void fillPath(const Gradient& gradient, const Rect& destination, const Rect& area, Point curveOrigin,
                              CurveAxes axes, int opacity) = 0;

        virtual void fillRect(const Rect& rect, Color color) = 0;
        virtual Color getPixel(Point point) const = 0;

        /// Blends; it does not replace.
        virtual void setPixel(Point point, Color color) = 0;
    };

    /// Restores the canvas's clip, opacity and origin when it goes out of scope.
    class SavedState {
    public:
        explicit SavedState(Canvas& canvasToRestore);
        ~SavedState();
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        Canvas& canvas;
        Rect clip;
        int opacity;
        Point origin;
    };

    explicit Canvas(Owner& backEnd) : owner_(backEnd) {}

    /// The visible area, in the current coordinates.
    Property<Rect> clip;
    /// Multiplies the opacity of everything drawn.
    Property<int> opacity{fullOpacity};
    /// Where the current (0, 0) lies in the owner's coordinates.
    Property<Point> origin;

    Owner& owner() const { return owner_; }
    float scale() const;

    /// `origin` on a whole device pixel.
    Point snappedOrigin() const;

    /// Makes `point` the new (0, 0). The clip keeps its place on the owner.
    void moveOrigin(Point point);

    /// `sourcePoint` in the bitmap lands on the destination's top left.
    void drawBitmap(const Bitmap& bitmap, const Rect& destination, Point sourcePoint, int bitmapOpacity = fullOpacity);
    void drawBitmapAt(const Bitmap& bitmap, Point topLeft, int bitmapOpacity = fullOpacity);
    void drawMaskedBitmap(const Bitmap& bitmap, const Rect& destination, Point sourcePoint, const Bitmap& mask,
                          Point maskPoint);

    /// Stretches `source` to the destination's size by keeping its edges, a third of it each but at least
    /// `minimumEdge`, and repeating its middle.
    void drawBitmapTiled(const Bitmap& bitmap, const Rect& source, const Rect& destination,
                         int bitmapOpacity = fullOpacity, float minimumEdge = 0.0f);

    void drawText(const Text& text, Point topLeft, int textOpacity = fullOpacity);

    void fillRect(const Rect& rect, Color color);

    /// An outline outside `rect`.
    void drawRect(const Rect& rect, Color color, float thickness);

    /// From the origin; `length` may be negative. Dashes and gaps are `dash` long, and 0 draws a solid line.
    void drawHorizontalLine(float length, Color color, float thickness, float dash = 0.0f);
    void drawVerticalLine(float length, Color color, float thickness, float dash = 0.0f);

    /// `curveOrigin` is the curve coordinate at the area's top left. Passing that corner itself draws the curves in
    /// the canvas's own coordinates.
    void fillGradient(const Gradient& gradient, const Rect& area, Point curveOrigin);

    /// A line of width 1 for x from 0 to `width`, in the canvas's own coordinates.
    void drawCurve(const Curve& curve, float width, Color color);

private:
    struct Placement {
        /// In the owner's coordinates.
        Rect visible;
        /// How far clipping moved the top left corner.
        Point cut;
    };

    Placement place(const Rect& rect) const;

    Owner& owner_;
};

/// For hit tests: the point of `bitmap` that `Canvas::drawBitmapTiled` shows at `point`, which is relative to the
/// destination's top left.
Point tiledSourcePoint(Point point, const Bitmap& bitmap, const Rect& destination, float minimumEdge);

} // namespace gui
