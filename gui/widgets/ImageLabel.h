#pragma once

#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/Text.h"

#include <memory>

namespace gui {

/// Wrapped text on a stretchable image. It takes the image's size, and grows in height to fit the text.
class ImageLabel : public Control {
public:
    explicit ImageLabel(UserInterface& userInterface);

    /// Of a text that is not wrapped.
    Property<Alignment> alignment{Alignment::left, this};
    Property<bool> autoSize{true, this};
    /// Around the text: left, top, right and bottom.
    Property<Rect> margins{{5.0f, 5.0f, 5.0f, 5.0f}, this};
    /// The least edge of the image that tiling keeps.
    Property<int> edgeSize{0, this};

    Text& labelText() const { return *text; }
    Bitmap& backgroundBitmap() const { return *background; }

    void paint(Canvas& canvas) override;
    void resized() override;
    void propertyChanged(AbstractProperty& property) override;

private:
    void limitTextTo(float labelWidth);
    void layout();
    void bitmapChanged();
    void textChanged();
    float textLeft() const;

    std::unique_ptr<Text> text;
    std::unique_ptr<Bitmap> background;
    /// As of the last layout.
    Rect backgroundBounds;
};

} // namespace gui
