/*
 * Puts text on a tiled background and sizes itself from both. With `autoSize` on, a change of text
 * or margins runs layout, which takes the width from the picture and the height from the taller of
 * picture and text. With it off, such a change only repaints, and resized limits the text to the
 * control's width. A picture with new bounds runs layout either way.
 */
#include "gui/widgets/ImageLabel.h"

#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace gui {

ImageLabel::ImageLabel(UserInterface& userInterface)
    : Control(userInterface), text(userInterface.createText()), background(userInterface.createBitmap()) {
    text->lineStyle = Text::LineStyle::wordWrap;
    text->changed.setPrimaryHandler(this, &ImageLabel::textChanged);
    background->pixelsChanged.setPrimaryHandler(this, &ImageLabel::bitmapChanged);
}

void ImageLabel::limitTextTo(float labelWidth) {
    text->maxWidth = labelWidth - (margins.get().left + margins.get().right);
}

void ImageLabel::resized() {
    if (!autoSize)
        limitTextTo(width());
    Control::resized();
}

void ImageLabel::layout() {
    const Lock oneUpdate(*this);
    const Rect& space = margins;
    // Has to precede the reading of the text's height, because the limit decides where lines wrap.
    // A text 50 high with margins of 5 needs 60, so a picture 40 high is outgrown.
    limitTextTo(background->width());
    const bool fitsText = autoSize && !text->text.get().empty();
    setSize(background->width(),
            std::max(background->height(), fitsText ? text->height() + space.top + space.bottom : 0.0f));
    invalidate();
}

void ImageLabel::bitmapChanged() {
    // The same picture at another backing scale must not undo a size that the owner chose.
    const bool sameSize =
        propertyValuesEqual(std::exchange(backgroundBounds, background->bounds()), background->bounds());
    // Equal bounds can still come with new pixels, so this path repaints at least.
    if (sameSize)
        textChanged();
    else
        layout();
}

void ImageLabel::textChanged() {
    if (autoSize)
        layout();
    else
        invalidate();
}

void ImageLabel::propertyChanged(AbstractProperty& property) {
    if (isOneOf(property, autoSize, margins))
        textChanged();
    else if (isOneOf(property, alignment, edgeSize))
        invalidate();
    else
        Control::propertyChanged(property);
}

float ImageLabel::textLeft() const {
    const Rect& space = margins;
    if (text->lineStyle == Text::LineStyle::wordWrap || alignment == Alignment::left)
        return space.left;
    // Centres between the margins, not in the whole control: a width of 100, margins of 5 and a
    // text of 40 give (90 - 40) / 2 + 5 = 30.
    if (alignment == Alignment::center)
        return (std::trunc(width() - space.left - space.right) - text->width()) / 2 + space.left;
    return width() - (text->width() + space.right);
}

void ImageLabel::paint(Canvas& canvas) {
    canvas.drawBitmapTiled(*background, background->bounds(), localBounds(), fullOpacity, static_cast<float>(edgeSize));
    if (!text->text.get().empty())
        canvas.drawText(*text, {textLeft(), margins.get().top});
}

} // namespace gui
