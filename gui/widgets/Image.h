#pragma once

#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"

#include <memory>

namespace gui {

/// Shows a bitmap, and is hit only where that is solid: `image.imageBitmap().loadResource("Logo.png");`
class Image : public Control {
public:
    enum class StretchMode {
        /// The control takes the bitmap's size.
        sizeToImage,
        topLeft,
        tiled,
        /// The strips to the left and right repeat the bitmap's outer edges.
        centered
    };

    explicit Image(UserInterface& userInterface);

    /// A centred bitmap never starts left of this or above it.
    Property<Point> minimumOrigin{{}, this};
    /// The least edge that tiling keeps; when centred, the width of the repeated edges, with 0 for 32.
    Property<float> edgeSize{0.0f, this};
    Property<StretchMode> stretchMode{StretchMode::sizeToImage, this};

    Bitmap& imageBitmap() const { return *bitmap; }

    int alphaAt(Point point) const override;
    void paint(Canvas& canvas) override;
    void resized() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    Point centeredOrigin() const;
    void paintCentered(Canvas& canvas) const;
    void bitmapChanged();
    void updateOpaque();

    std::unique_ptr<Bitmap> bitmap;
};

} // namespace gui
