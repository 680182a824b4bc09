#pragma once

#include "core/object/NotifyEvent.h"
#include "gui/Geometry.h"
#include "gui/controls/Component.h"

#include <memory>
#include <string>

namespace gui {

class Control;
class Text;

/// Edits a text in place, in a native edit box. Made by `UserInterface::createTextEditor`; set `rectangle` and
/// `text()`, then `open`. User-interface thread only.
class TextEditor : public Component {
public:
    enum class TabAction { forward, backward, stayOpen };

    /// The key that the edit box passes to `finish`.
    enum class FinishReason { enter, escape, tab, shiftTab };

    ~TextEditor() override;

    Property<Alignment> alignment{Alignment::left};
    /// In root coordinates.
    Property<Rect> rectangle;
    /// Set by each commit. A `textChanged` handler clears it to refuse the text and keep the box open.
    Property<bool> accepted{false};
    /// Whether a commit, Escape or a click outside ends the edit.
    Property<bool> autoClose{true};
    /// The direction, for `tabbed` handlers. One that moved the editor to another field sets `stayOpen`.
    Property<TabAction> tabAction{TabAction::forward};

    // Each is fired with the `TextEditor*`.
    NotifyEvent closed;
    /// A commit found a different text.
    NotifyEvent textChanged;
    NotifyEvent tabbed;

    /// The string that is edited, and the font of the box.
    Text& text() const { return *text_; }
    bool isOpen() const { return open_; }

    void open();
    void close();

    /// Reads the box into `text()` and reports a change.
    void commit();

    /// Called by the edit box, under the root lock. It may close the box or destroy the editor.
    void finish(FinishReason reason);

    void handlePostedEvent(int code) override;

protected:
    explicit TextEditor(UserInterface& userInterface);

    virtual void openNativeEditor() = 0;

    /// The subclass's destructor closes an open box by itself.
    virtual void closeNativeEditor() = 0;
    virtual void selectAll() = 0;

    /// Puts the box's content into `text()`.
    virtual void readNativeText() = 0;

private:
    void openBox();
    void coverClicked();

    std::unique_ptr<Text> text_;
    /// Lies over the whole window to catch a click outside the box.
    std::unique_ptr<Control> cover;
    std::string textAtOpening;
    bool open_ = false;
    bool closePosted = false;
};

} // namespace gui
