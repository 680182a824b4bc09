#include "gui/widgets/MultiLabel.h"

#include "gui/platform/UserInterface.h"

#include <algorithm>

namespace gui {

namespace {

/// The edit box reaches this far beyond the text on each side.
constexpr float editBoxOverhang = 2.0f;

} // namespace

MultiLabel::MultiLabel(UserInterface& userInterface, int maxLines)
    : Control(userInterface), lineCount(std::max(maxLines, 1), 1, std::max(maxLines, 1), this) {
    for (int index = 0; index < lineCount; ++index) {
        lines.push_back(ui().createText());
        lines.back()->changed.setPrimaryHandler(this, &MultiLabel::contentChanged);
    }
}

void MultiLabel::setTextColor(Color color) {
    for (const std::unique_ptr<Text>& text : lines)
        text->color = color;
}

Bitmap& MultiLabel::backgroundImage() {
    if (!backgroundImage_) {
        backgroundImage_ = ui().createBitmap();
        backgroundImage_->pixelsChanged.setPrimaryHandler(this, &MultiLabel::contentChanged);
    }
    return *backgroundImage_;
}

bool MultiLabel::hasBackgroundImage() const {
    return backgroundImage_ && !backgroundImage_->isEmpty();
}

bool MultiLabel::hasFrame() const {
    return hasBackgroundImage() || backgroundColor.get().alpha != 0 ||
           (borderColor.get().alpha != 0 && borderWidth > 0.0f);
}

float MultiLabel::padding() const {
    return hasFrame() ? frameSpace.get() : 0.0f;
}

float MultiLabel::textHeight() const {
    float sum = line().yOffset() - lineSpacing;
    for (int index = 0; index < lineCount; ++index)
        sum += line(index).height() + lineSpacing;
    return sum;
}

float MultiLabel::contentHeight() const {
    return textHeight() + 2 * padding() + topMargin + bottomMargin;
}

float MultiLabel::contentWidth() const {
    float widest = minimumWidth;
    for (int index = 0; index < lineCount; ++index)
        widest = std::max(widest, line(index).width());
    return widest + 2 * padding() + leftMargin + rightMargin;
}

Point MultiLabel::lineOrigin(int index) const {
    const Rect inner = Rect{leftMargin, topMargin, width() - rightMargin, height() - bottomMargin}.grown(-padding());
    Point origin{inner.left + (inner.width() - line(index).width()) * leadingShare(alignment.get()),
                 inner.top + (inner.height() - textHeight()) * leadingShare(verticalLayout.get())};
    for (int above = 0; above < index; ++above)
        origin.y += line(above).height() + lineSpacing;
    return origin;
}

std::optional<int> MultiLabel::lineAt(Point point) const {
    for (int index = 0; index < lineCount; ++index) {
        if (Rect::fromSize(lineOrigin(index), line(index).width(), line(index).height()).contains(point))
            return index;
    }
    return std::nullopt;
}

void MultiLabel::propertyChanged(AbstractProperty& property) {
    if (isOneOf(property, autoSize, minimumWidth, lineSpacing, frameSpace, leftMargin, rightMargin, bottomMargin,
                topMargin, lineCount))
        contentChanged();
    else if (isOneOf(property, alignment, verticalLayout, backgroundColor, borderColor, borderWidth))
        invalidate();
    else
        Control::propertyChanged(property);
}

void MultiLabel::backingScaleChanged() {
    contentChanged();
    Control::backingScaleChanged();
}

void MultiLabel::contentChanged() {
    const Lock oneUpdate(*this);
    if (autoSize)
        setSize(contentWidth(), verticalLayout == Layout::top ? contentHeight() : std::max(height(), contentHeight()));
    invalidate();
}

void MultiLabel::paint(Canvas& canvas) {
    if (hasFrame()) {
        paintBackground(canvas);
        if (editingLine_)
            canvas.drawRect(editRectangle(*editingLine_), borderColor, 1.0f);
    }
    for (int index = 0; index < lineCount; ++index)
        canvas.drawText(line(index), lineOrigin(index));
}

void MultiLabel::paintBackground(Canvas& canvas) const {
    if (hasBackgroundImage()) {
        canvas.drawBitmapTiled(*backgroundImage_, backgroundImage_->bounds(), localBounds());
        return;
    }
    const Rect inside = insetBounds(borderWidth);
    canvas.drawRect(inside, borderColor, borderWidth);
    canvas.fillRect(inside, backgroundColor);
}

Rect MultiLabel::editRectangle(int index) const {
    const float top = lineOrigin(index).y + line(index).yOffset();
    return {std::max(leftMargin + padding() - editBoxOverhang, 0.0f), top,
            std::min(width() - rightMargin - padding() + editBoxOverhang, width()), top + line(index).height()};
}

void MultiLabel::beginEditing(int index) {
    if (index < 0 || index >= lineCount || !ui().isUIThread())
        return;
    if (!textEditor_) {
        textEditor_ = ui().createTextEditor();
        textEditor_->closed.setPrimaryHandler(this, &MultiLabel::editorClosed);
        textEditor_->textChanged.setPrimaryHandler(this, &MultiLabel::textEntered);
        textEditor_->tabbed.setPrimaryHandler(this, &MultiLabel::editorTabbed);
    }

    const SafePointer self(this);
    textEditor_->close();
    if (!self)
        return;
    editingLine_ = index;
    editingBegan();
    if (!self)
        return;
    moveEditorTo(index);
    textEditor_->open();
}

void MultiLabel::moveEditorTo(int index) {
    editingLine_ = index;
    textEditor_->rectangle = editRectangle(index).moved(positionInRoot());
    textEditor_->alignment.assignFrom(alignment);
    textEditor_->text().assign(line(index));
    invalidate();
}

void MultiLabel::editorTabbed() {
    const int count = lineCount;
    const int step = textEditor_->tabAction == TextEditor::TabAction::backward ? count - 1 : 1;
    int candidate = editingLine_.value_or(0);
    for (int tried = 1; tried < count; ++tried) {
        candidate = (candidate + step) % count;
        if (canEditLine(candidate)) {
            moveEditorTo(candidate);
            textEditor_->tabAction = TextEditor::TabAction::stayOpen;
            return;
        }
    }
}

void MultiLabel::editorClosed() {
    editingLine_.reset();
    invalidate();
    editingEnded();
}

void MultiLabel::editingBegan() {
    editingBeganEvent.fire(this);
}

void MultiLabel::textEntered() {
    textEnteredEvent.fire(this);
}

void MultiLabel::editingEnded() {
    editingEndedEvent.fire(this);
}

} // namespace gui
