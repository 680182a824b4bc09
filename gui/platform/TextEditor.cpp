/*
 * Runs an in-place edit from opening to closing around a native box that the subclass supplies.
 * Keys arrive through `finish` and outside clicks through the cover; both commit the text before
 * closing. Handlers may close or destroy the editor, so state is checked again after each event.
 */
#include "gui/platform/TextEditor.h"

#include "gui/controls/Control.h"
#include "gui/drawing/Text.h"
#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int closeEvent = 0;

} // namespace

TextEditor::TextEditor(UserInterface& userInterface) : Component(userInterface), text_(userInterface.createText()) {}

TextEditor::~TextEditor() = default;

void TextEditor::open() {
    if (open_ || !ui().isUIThread())
        return;
    if (autoClose) {
        cover = std::make_unique<Control>(ui());
        cover->coverWindow();
        cover->clickedEvent.setPrimaryHandler(this, &TextEditor::coverClicked);
    }
    open_ = true;
    openBox();
}

void TextEditor::openBox() {
    textAtOpening = text_->text;
    openNativeEditor();
}

void TextEditor::close() {
    if (!open_ || !ui().isUIThread())
        return;
    // Cleared first, so a nested `close`, `commit` or `finish` returns at once.
    open_ = false;
    closePosted = false;
    closeNativeEditor();
    cover.reset();
    if (!ui().isShuttingDown())
        closed.fire(this);
}

void TextEditor::commit() {
    if (!open_)
        return;
    readNativeText();
    // Set before the event, so that a handler can still clear it.
    accepted = true;
    if (text_->text.get() != textAtOpening)
        textChanged.fire(this);
}

void TextEditor::finish(FinishReason reason) {
    if (!open_ || closePosted)
        return;
    if (reason == FinishReason::escape) {
        if (autoClose)
            close();
        return;
    }
    // In a word-wrapped text only Escape can end the edit from here.
    if (text_->lineStyle == Text::LineStyle::wordWrap)
        return;

    const SafePointer self(this);
    commit();
    if (!self || !open_ || !autoClose)
        return;
    if (!accepted) {
        selectAll();
        return;
    }

    tabAction = reason == FinishReason::shiftTab ? TabAction::backward : TabAction::forward;
    if (reason != FinishReason::enter && !(tabbed.fire(this) && open_))
        return;
    if (tabAction == TabAction::stayOpen) {
        // The handler has moved the editor to another field: the box is rebuilt there and the
        // comparison text taken afresh, while the cover and `open_` stay.
        closeNativeEditor();
        openBox();
    } else {
        // The box is still handling the key.
        closePosted = true;
        ui().postToUIThread(*this, closeEvent);
    }
}

void TextEditor::handlePostedEvent(int code) {
    // `close` resets the flag, so an event left over from an earlier edit cannot close a reopened
    // box.
    if (code == closeEvent && closePosted)
        close();
}

void TextEditor::coverClicked() {
    const SafePointer self(this);
    // With a close already posted, `finish` has committed the text.
    if (!closePosted)
        commit();
    if (self)
        close();
}

} // namespace gui
