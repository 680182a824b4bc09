/*
 * Manages a pixel buffer, its logical size and the operations that rewrite a whole image. Size
 * changes pass through resize, which swaps the buffer only if the pixel size differs. Whole-image
 * operations write the pixels, report them through changed and request an update, and update then
 * fires pixelsChanged. The name decides what a new backing scale does: a named image is loaded
 * again, an unnamed one is resized.
 */
#include "gui/drawing/Bitmap.h"

#include "gui/drawing/software/PixelEffects.h"
#include "gui/drawing/software/RowKernels.h"

#include <limits>
#include <new>
#include <utility>

namespace gui {

Bitmap::Bitmap(DeviceBacking& deviceBacking) : backing(deviceBacking), canvas_(*this) {
    backing.addListener(*this);
}

Bitmap::~Bitmap() {
    backing.removeListener(*this);
}

void Bitmap::setSize(float newWidth, float newHeight) {
    const PixelPoint size = snapToPixels(Point{newWidth, newHeight}, backing.scale());
    resize(size.x, size.y, {std::max(0.0f, newWidth), std::max(0.0f, newHeight)});
}

void Bitmap::resizePixels(int newPixelWidth, int newPixelHeight) {
    // Hands over the current logical size as the wanted one; fitLogicalSize then matches it to the
    // new pixel count.
    resize(newPixelWidth, newPixelHeight, {width(), height()});
}

void Bitmap::resize(int newPixelWidth, int newPixelHeight, Point wantedSize) {
    const PixelRect wanted{0, 0, std::max(newPixelWidth, 0), std::max(newPixelHeight, 0)};
    // With an unchanged pixel count the pixels and the name survive, and no update is requested.
    // Negative sizes were raised to 0 above.
    if (wanted == pixelBounds_) {
        fitLogicalSize(wantedSize);
        return;
    }
    replacePixels(wanted.right, wanted.bottom, wantedSize);
    requestUpdate();
}

/// Returns the old pixels. Allocates first, so that a failure changes nothing.
Bitmap::PixelBuffer Bitmap::replacePixels(int newPixelWidth, int newPixelHeight, Point wantedSize) {
    const PixelRect wanted{0, 0, newPixelWidth, newPixelHeight};
    // Also keeps every pixel count and byte size within an int.
    constexpr std::int64_t mostPixels = std::numeric_limits<int>::max() / sizeof(Pixel);
    // The product is formed in 64 bits. 65536 by 65536 is 4294967296, which would overflow an int
    // before it could be compared.
    if (std::int64_t{newPixelWidth} * newPixelHeight > mostPixels)
        throw std::bad_alloc{};

    PixelBuffer old =
        std::exchange(buffer, wanted.isEmpty() ? PixelBuffer{} : allocatePixels(newPixelWidth, newPixelHeight));
    // The bounds must be set before the fill, since writablePixels takes its size from them.
    pixelBounds_ = wanted;
    fitLogicalSize(wantedSize);
    // Fresh memory from allocatePixels is uninitialised, so it has to be filled before anything
    // reads it.
    std::ranges::fill(writablePixels().all(), transparentPixel);
    name_.clear();
    return old;
}

void Bitmap::fitLogicalSize(Point wantedSize) {
    bounds_.right = logicalLength(pixelWidth(), backing.scale(), wantedSize.x);
    bounds_.bottom = logicalLength(pixelHeight(), backing.scale(), wantedSize.y);
}

Bitmap::PixelBuffer Bitmap::allocatePixels(int newPixelWidth, int newPixelHeight) {
    return std::make_unique_for_overwrite<Pixel[]>(static_cast<std::size_t>(newPixelWidth) * newPixelHeight);
}

Canvas& Bitmap::canvas() {
    canvas_.clip = bounds_;
    canvas_.origin = Point{};
    return canvas_;
}

Color Bitmap::pixelAt(int x, int y) const {
    return pixelBounds_.contains({x, y}) ? fromNativeColor(pixels().at(x, y)) : Color{};
}

void Bitmap::blendPixelAt(int x, int y, Color color) {
    if (!pixelBounds_.contains({x, y}))
        return;
    Pixel& pixel = writablePixels().at(x, y);
    pixel = over(toNativeColor(color), pixel);
    // The rectangle excludes its right and bottom edges, so it covers one pixel. No update is
    // requested, so pixelsChanged does not fire.
    changed({x, y, x + 1, y + 1});
}

void Bitmap::storeRow(int y, std::span<const Color> colors) {
    if (!pixelBounds_.contains({0, y}))
        return;
    const std::span<Pixel> row = writablePixels().row(y);
    // Surplus colours are dropped, and a short list leaves the rest of the row as it was.
    std::ranges::transform(colors.first(std::min(colors.size(), row.size())), row.begin(), toNativeColor);
}

void Bitmap::clear() {
    const Lock hold(*this);
    std::ranges::fill(writablePixels().all(), transparentPixel);
    hasTransparency = true;
    name_.clear();
    everythingChanged();
}

void Bitmap::assign(const Bitmap& source) {
    if (&source == this)
        return;
    const Lock hold(*this);
    // The buffer must have the source's size before the copy, which has no bounds check of its
    // own.
    takeFormatOf(source);
    std::ranges::copy(source.pixels().all(), buffer.get());
    requestUpdate();
}

void Bitmap::copyTinted(const Bitmap& source, Color tint) {
    const Lock hold(*this);
    takeFormatOf(source);
    // A tint that is not opaque makes even an opaque source translucent, so the flag taken from
    // the source is not enough.
    if (tint.alpha < fullOpacity)
        hasTransparency = true;
    std::ranges::transform(source.pixels().all(), buffer.get(), [tint](Pixel pixel) {
        const Color color = fromNativeColor(pixel);
        return toNativeColor({mul255(color.red, tint.red), mul255(color.green, tint.green),
                              mul255(color.blue, tint.blue), mul255(color.alpha, tint.alpha)});
    });
    everythingChanged();
}

void Bitmap::copyMirrored(const Bitmap& source, unsigned mirrorFlags) {
    const Lock hold(*this);
    assign(source);
    mirror(writablePixels(), (mirrorFlags & mirrorHorizontally) != 0, (mirrorFlags & mirrorVertically) != 0);
    hasTransparency = true;
    // With the name kept, a change of scale would load the resource again and lose the mirroring.
    name_.clear();
    everythingChanged();
}

void Bitmap::crossFade(const Bitmap& first, const Bitmap& second, int amount, const std::optional<Rect>& clip) {
    const Lock hold(*this);
    const PixelRect region = first.visiblePart(clip ? first.bounds().intersected(*clip) : first.bounds());
    // The part of the region that the second image covers. If it is smaller than the region, the
    // remainder fades to transparent, so the result is marked as having transparency.
    const PixelRect shared = region.intersected(second.pixelBounds());
    resizePixels(region.width(), region.height());
    hasTransparency = first.hasTransparency.get() || second.hasTransparency.get() || shared != region;

    const int limitedAmount = std::clamp(amount, 0, fullOpacity);
    for (int y = region.top; y < region.bottom; ++y) {
        const std::span<Pixel> row = writablePixels().row(y - region.top);
        const std::span<const Pixel> firstRow = first.pixels().run(region.left, y, region.width());
        // For a first image of 100 by 80 pixels and a second of 60 by 50, rows 0 to 49 mix 60
        // pixels and fade the other 40 to transparent. From row 50 on the length is 0 and the
        // whole row fades.
        const int sharedLength = y < shared.bottom ? shared.width() : 0;
        if (sharedLength > 0)
            mixRow(row.first(sharedLength), firstRow, second.pixels().run(region.left, y, sharedLength), limitedAmount);
        for (int x = sharedLength; x < region.width(); ++x)
            row[x] = mix(firstRow[x], transparentPixel, toWeight(limitedAmount));
    }
    everythingChanged();
}

void Bitmap::drawRotated(const Bitmap& source, float radians, Point sourceCenter, Point center) {
    const Lock hold(*this);
    // The bitmap keeps its own size. Both centres are logical and are scaled to pixels here.
    rotate(writablePixels(), center * backing.scale(), source.pixels(), sourceCenter * backing.scale(), radians);
    hasTransparency = true;
    everythingChanged();
}

void Bitmap::drawRotatedCentred(const Bitmap& source, float radians) {
    // A pixel's coordinates name its middle.
    const Point halfPixel = Point{0.5f, 0.5f} * (1.0f / backing.scale());
    drawRotated(source, radians, source.bounds().center() - halfPixel, bounds_.center() - halfPixel);
}

void Bitmap::tintCoverage(Color color) {
    const Lock hold(*this);
    colorCoverage(writablePixels().all(), color);
    hasTransparency = true;
    everythingChanged();
}

void Bitmap::takeFormatOf(const Bitmap& source) {
    resizePixels(source.pixelWidth(), source.pixelHeight());
    hasTransparency.assignFrom(source.hasTransparency);
}

void Bitmap::everythingChanged() {
    // Subclasses hear of the written pixels here at once, while listeners of pixelsChanged wait
    // for update.
    changed(pixelBounds_);
    requestUpdate();
}

void Bitmap::changed(const PixelRect& /*rect*/) {}

void Bitmap::update() {
    UpdatedObject::update();
    pixelsChanged.fire(this);
}

void Bitmap::propertyChanged(AbstractProperty& /*property*/) {
    requestUpdate();
}

void Bitmap::backingScaleChanged() {
    if (name_.empty()) {
        // The logical size stays and the pixel size follows the new scale. If that differs, the
        // pixels come out transparent and need drawing again.
        setSize(width(), height());
        return;
    }
    // Restates the present pixels at the new scale, so 64 pixels at scale 2 measure 32, before the
    // image is loaded again.
    bounds_.right = static_cast<float>(pixelWidth()) / backing.scale();
    bounds_.bottom = static_cast<float>(pixelHeight()) / backing.scale();
    loadResource(name_);
}

} // namespace gui
