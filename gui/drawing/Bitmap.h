#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "core/object/UpdatedObject.h"
#include "gui/drawing/Canvas.h"
#include "gui/drawing/ColorRamp.h"
#include "gui/drawing/DeviceBacking.h"
#include "gui/drawing/Pixel.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace gui {

/// An image with a logical size and, following the window's backing scale, a size in pixels. It is also the software
/// drawing back end: its canvas draws into its pixels.
///
///     auto image = ui.createBitmap();
///     image->loadResource("LightOn.png");
///     canvas.drawBitmapAt(*image, {4, 4});
///
/// When the scale changes, a loaded image loads itself again; any other is resized and its owner draws it anew.
/// Used under the window's root lock. The backing must outlive it.
class Bitmap : public UpdatedObject,
               public Canvas::Owner,
               public PropertyOwner,
               private DeviceBacking::BackingScaleListener {
public:
    /// Flags of `copyMirrored`.
    enum Mirror : unsigned { mirrorNone = 0, mirrorHorizontally = 1, mirrorVertically = 2 };

    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    /// Whether some pixel may be less than opaque. Without it, software drawing copies rows instead of blending them.
    Property<bool> hasTransparency{false, this};
    /// Fired after a resize, a load or a whole-bitmap operation; not after drawing.
    NotifyEvent pixelsChanged;

    const Rect& bounds() const { return bounds_; }
    float width() const { return bounds_.right; }
    float height() const { return bounds_.bottom; }
    const PixelRect& pixelBounds() const { return pixelBounds_; }
    int pixelWidth() const { return pixelBounds_.right; }
    int pixelHeight() const { return pixelBounds_.bottom; }
    bool isEmpty() const { return pixelBounds_.isEmpty(); }

    /// The image resource that the pixels show; empty if they were made by code.
    const std::string& name() const { return name_; }

    /// Logical size. If the pixel size changes, the pixels become transparent.
    void setSize(float newWidth, float newHeight);

    /// As `setSize`, in pixels. Throws `std::bad_alloc` and stays as it was if the memory cannot be had.
    void resizePixels(int newPixelWidth, int newPixelHeight);

    /// The bitmap's own canvas, with its clip and origin reset.
    Canvas& canvas();

    ConstPixelView pixels() const { return {buffer.get(), pixelWidth(), pixelHeight()}; }

    /// Transparent black outside the bitmap.
    Color pixelAt(int x, int y) const;
    void blendPixelAt(int x, int y, Color color);

    /// Replaces a row. For image readers: it reports no change.
    void storeRow(int y, std::span<const Color> colors);

    /// Makes every pixel transparent and forgets the name.
    void clear();
    void assign(const Bitmap& source);

    /// Copies `source` with every channel, alpha too, multiplied by the tint's.
    void copyTinted(const Bitmap& source, Color tint);
    void copyMirrored(const Bitmap& source, unsigned mirrorFlags);

    /// Becomes the mix of two other images, or of their `clip` part: amount 0 is the first and 255 the second. Where
    /// the second is too small it counts as transparent.
    void crossFade(const Bitmap& first, const Bitmap& second, int amount, const std::optional<Rect>& clip = {});

    /// Overwrites every pixel with another bitmap turned clockwise by `radians` about its `sourceCenter`, which
    /// lands on `center`. Bilinear.
    void drawRotated(const Bitmap& source, float radians, Point sourceCenter, Point center);
    void drawRotatedCentred(const Bitmap& source, float radians);

    /// Turns text drawn in black on white into text of `color` on transparent.
    void tintCoverage(Color color);

    /// Draws the ramp over `rect`, dithered.
    void fillGradient(const Rect& rect, const ColorRamp& ramp, ColorRamp::Direction direction);

    /// Loads a built-in image, or its "_2x" variant, and rescales it to the backing scale. Throws `EResource` if
    /// neither exists and `EBitmap` if it cannot be decoded.
    void loadResource(const std::string& fileName);

    /// Decodes an image file, pixel for pixel. Throws `EBitmap`.
    void readData(std::istream& stream);

    /// Converts pixels drawn at `imageScale` to the backing scale.
    void rescaleToBacking(float imageScale);

    DeviceBacking& deviceBacking() const override { return backing; }
    void drawBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, int opacity) override;
    void drawMaskedBitmap(const Bitmap& source, const Rect& destination, Point sourcePoint, const Bitmap& mask,
                          Point maskPoint, int opacity) override;
    void drawLine(const Rect& clip, Point from, Point to, Color color, float lineWidth) override;
    void fillPath(const Gradient& gradient, const Rect& destination, const Rect& area, Point curveOrigin,
                  CurveAxes axes, int opacity) override;
    void fillRect(const Rect& rect, Color color) override;
    Color getPixel(Point point) const override;
    void setPixel(Point point, Color color) override;

protected:
    /// Pixel memory together with the way to free it.
    using PixelBuffer = std::unique_ptr<Pixel[], std::function<void(Pixel*)>>;

    /// Bitmaps come from `UserInterface::createBitmap`, which makes the kind that its window can draw.
    explicit Bitmap(DeviceBacking& deviceBacking);

    /// Both sizes are positive. The base takes the heap. Throws `std::bad_alloc`.
    virtual PixelBuffer allocatePixels(int newPixelWidth, int newPixelHeight);

    /// Called after the pixels of `rect` were written.
    virtual void changed(const PixelRect& rect);

    void update() override;

private:
    void propertyChanged(AbstractProperty& property) override;
    void backingScaleChanged() override;

    PixelView writablePixels() { return {buffer.get(), pixelWidth(), pixelHeight()}; }
    PixelRect visiblePart(const Rect& rect) const;
    PixelBuffer replacePixels(int newPixelWidth, int newPixelHeight, Point wantedSize);
    void resize(int newPixelWidth, int newPixelHeight, Point wantedSize);
    void fitLogicalSize(Point wantedSize);
    void takeFormatOf(const Bitmap& source);
    void everythingChanged();

    DeviceBacking& backing;
    PixelRect pixelBounds_;
    Rect bounds_;
    Canvas canvas_;
    PixelBuffer buffer;
    std::string name_;
};

} // namespace gui
