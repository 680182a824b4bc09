#pragma once

#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/Text.h"
#include "gui/platform/TextEditor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui {

/// Lines of text, optionally on a framed background, that can size the control and be edited in place.
class MultiLabel : public Control {
public:
    /// Makes `maxLines` lines, at least one, and shows them all.
    MultiLabel(UserInterface& userInterface, int maxLines);

    Property<Alignment> alignment{Alignment::left, this};
    /// The size follows the content. Unless laid out from the top, the height only grows.
    Property<bool> autoSize{true, this};
    Property<Color> backgroundColor{{255, 255, 255, 0}, this};
    Property<Color> borderColor{{}, this};
    Property<float> borderWidth{1.0f, this};
    Property<float> bottomMargin{0.0f, this};
    Property<Layout> verticalLayout{Layout::top, this};
    Property<float> leftMargin{0.0f, this};
    Property<float> lineSpacing{0.0f, this};
    /// Added inside a visible background or border.
    Property<float> frameSpace{3.0f, this};
    /// Of the text.
    Property<float> minimumWidth{0.0f, this};
    /// How many of the lines are shown.
    LimitedProperty<int> lineCount;
    Property<float> rightMargin{0.0f, this};
    /// Shrinks `bounds`.
    Property<float> inset{0.0f};
    Property<float> topMargin{0.0f, this};

    // Each is fired with the `MultiLabel*`.
    NotifyEvent editingBeganEvent;
    /// A changed text was committed. It is in `textEditor()`; the line keeps its own.
    NotifyEvent textEnteredEvent;
    NotifyEvent editingEndedEvent;

    /// `index` is below the number of lines made.
    Text& line(int index = 0) const { return *lines[static_cast<std::size_t>(index)]; }
    void setTextColor(Color color);

    /// Tiled over the label in place of the background colour and border. Made, empty, on first use.
    Bitmap& backgroundImage();

    std::optional<int> lineAt(Point point) const;
    virtual Point lineOrigin(int index) const;
    virtual float contentWidth() const;
    virtual float contentHeight() const;

    /// Opens the edit box on a shown line. Tab and Shift+Tab move it among those that `canEditLine`.
    void beginEditing(int index);
    std::optional<int> editingLine() const { return editingLine_; }

    /// Null before the first edit.
    TextEditor* textEditor() const { return textEditor_.get(); }

    Rect bounds() const override { return insetBounds(inset); }
    void paint(Canvas& canvas) override;
    void backingScaleChanged() override;
    void propertyChanged(AbstractProperty& property) override;

protected:
    virtual void editingBegan();
    virtual void textEntered();
    virtual void editingEnded();
    virtual bool canEditLine(int /*index*/) const { return true; }

private:
    bool hasBackgroundImage() const;
    bool hasFrame() const;
    float padding() const;
    float textHeight() const;
    Rect editRectangle(int index) const;
    void contentChanged();
    void paintBackground(Canvas& canvas) const;
    void moveEditorTo(int index);
    void editorClosed();
    void editorTabbed();

    std::vector<std::unique_ptr<Text>> lines;
    std::unique_ptr<Bitmap> backgroundImage_;
    std::unique_ptr<TextEditor> textEditor_;
    std::optional<int> editingLine_;
};

} // namespace gui
