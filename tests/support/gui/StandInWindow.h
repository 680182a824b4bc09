#pragma once

#include "gui/controls/RootControl.h"
#include "gui/drawing/Bitmap.h"
#include "gui/menus/PopupMenu.h"
#include "gui/platform/TextEditor.h"
#include "gui/platform/UserInterface.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standIn {

/// A window that is a bitmap, with timers on the manual clock and a user who follows a script. It is also what
/// `gui::createUserInterface` makes in tests.
///
///     standIn::Window window(300, 200);
///     window.user.menuChoice = {"Size", "Large"};
///     window.click(menuButton);
///     window.advance(50);
///
/// Points are in root coordinates. Like the real one, it may be destroyed inside any call that delivers input.
class Window : public gui::UserInterface {
public:
    /// What the user will do in modal loops.
    struct User {
        /// The titles on the way to the item to choose from the next menu. Without them, the menu is dismissed.
        std::vector<std::string> menuChoice;
        gui::MessageResult messageAnswer = gui::MessageResult::ok;
        /// For file and folder dialogs. Without one, they are cancelled.
        std::optional<std::string> pathAnswer;
        /// Runs inside every modal loop, with the root lock released. It may destroy the window.
        std::function<void()> duringModalLoop;
    };

    struct Message {
        std::string text;
        gui::MessageKind kind;
    };

    struct FileDialog {
        enum class Kind { open, save, folder };

        Kind kind;
        std::string initialFolder;
        /// The title, for a folder dialog.
        std::string filter;
        std::string defaultExtension;
    };

    /// What the user has been shown.
    struct Shown {
        /// The last menu, which is only valid while its owner keeps it, and the rectangle that it opened below.
        const gui::PopupMenu* menu = nullptr;
        gui::Rect menuAnchor;
        std::vector<Message> messages;
        std::vector<FileDialog> fileDialogs;
    };

    struct EditBox {
        gui::TextEditor* editor;
        std::string content;
        bool allSelected;
    };

    /// A character of the default size is a block in a cell this large; other sizes are in proportion.
    static constexpr float characterWidth = 6.0f;
    static constexpr float lineHeight = 12.0f;
    static constexpr int tickMs = 50;

    Window(float width, float height, float backingScale = 1.0f);
    ~Window() override;

    User user;
    Shown shown;
    /// While one is open.
    std::optional<EditBox> editBox;

    /// Moves the clock on, firing this window's timers and its 50 ms tick as they fall due.
    void advance(int milliseconds);

    /// What the 50 ms tick does, without moving the clock.
    void drainEvents();

    /// What the render thread does before it paints. Set `frameClock` before starting frame-synced timers.
    void beginFrame();

    /// Paints what is dirty and returns the whole picture.
    const gui::Bitmap& paint();
    gui::Color pixelAt(gui::Point point) { return paint().getPixel(point); }

    void move(gui::Point point, gui::Modifiers keys = gui::modifier::none);
    void press(gui::Point point, gui::Modifiers keys = gui::modifier::none,
               gui::MouseButton button = gui::MouseButton::left);
    void release(gui::Point point, gui::Modifiers keys = gui::modifier::none,
                 gui::MouseButton button = gui::MouseButton::left);
    void click(gui::Point point, gui::Modifiers keys = gui::modifier::none,
               gui::MouseButton button = gui::MouseButton::left);
    void click(const gui::Control& control) { click(centerOf(control)); }
    void rightClick(gui::Point point) { click(point, gui::modifier::none, gui::MouseButton::right); }
    void doubleClick(gui::Point point);

    /// A press, one quick move and a release.
    void drag(gui::Point from, gui::Point by, gui::Modifiers keys = gui::modifier::none);

    /// Positive is up. Weighted as if 100 ms after the previous turn: a hundredth of a range to a notch.
    void wheel(gui::Point point, float notches, gui::Modifiers keys = gui::modifier::none);

    /// Replaces the content of the open edit box and presses a key.
    void type(const std::string& content, gui::TextEditor::FinishReason key = gui::TextEditor::FinishReason::enter);

    static gui::Point centerOf(const gui::Control& control) { return control.boundsInRoot().center(); }

    std::unique_ptr<gui::Bitmap> createBitmap() override;
    std::unique_ptr<gui::OpenSaveDialog> createOpenDialog() override;
    std::unique_ptr<gui::PopupMenu> createPopupMenu() override;
    std::unique_ptr<gui::OpenSaveDialog> createSaveDialog() override;
    std::unique_ptr<gui::SelectFolderDialog> createSelectFolderDialog() override;
    std::unique_ptr<gui::Text> createText() override;
    std::unique_ptr<gui::TextEditor> createTextEditor() override;
    std::unique_ptr<gui::Timer> createTimer() override;
    int doubleClickHeight() const override { return 4; }
    int doubleClickTime() const override { return 500; }
    gui::MessageResult showMessageBox(const std::string& text, gui::MessageKind kind) override;

private:
    class BlockText;
    class ManualTimer;
    class ScriptedEditor;
    class ScriptedFileDialog;
    class ScriptedFolderDialog;
    class ScriptedMenu;

    /// False if the window was destroyed meanwhile.
    bool runModalLoop();
    bool askForPath(FileDialog dialog, Property<std::string>& path);
    void fireDueTimers();

    std::unique_ptr<gui::Bitmap> screen;
    std::vector<ManualTimer*> runningTimers;
    IntervalTimer sinceTick;
};

/// The visible item that the titles lead to, or null.
gui::MenuItem* findItem(const gui::Menu& menu, const std::vector<std::string>& titles);

/// Of the visible items.
std::vector<std::string> titlesOf(const gui::Menu& menu);

} // namespace standIn
