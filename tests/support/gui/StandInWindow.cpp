/*
 * Implements the user interface without a system window: painting goes to a bitmap, timers follow
 * the manual clock, and menus, dialogs and message boxes take their answers from the scripted user
 * and record what was shown. Input runs under a RootLock, which modal loops release while the
 * test's own action runs. A handler may destroy the window in any of these calls, so the code asks
 * a SafePointer or the lock whether the root is still alive before it touches a member again.
 */
#include "tests/support/gui/StandInWindow.h"

#include "gui/controls/RootLock.h"
#include "gui/drawing/Text.h"
#include "gui/platform/OpenSaveDialog.h"
#include "gui/platform/SelectFolderDialog.h"
#include "gui/platform/Timer.h"
#include "tests/support/StandInPlatform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace standIn {

using namespace gui;

namespace {

class HeapBitmap : public Bitmap {
public:
    explicit HeapBitmap(DeviceBacking& deviceBacking) : Bitmap(deviceBacking) {}
};

Modifiers heldBit(MouseButton button) {
    return button == MouseButton::left ? modifier::leftButton : modifier::rightButton;
}

} // namespace

/// Draws every character but the blank as a block.
class Window::BlockText : public Text {
public:
    explicit BlockText(Window& window) : picture(window.createBitmap()) {}

    float width() const override {
        std::size_t longest = 0;
        for (const std::string& line : lines())
            longest = std::max(longest, line.size());
        // Counted in cells, so blanks at the end of a line add to the width.
        return static_cast<float>(longest) * cell().x;
    }

    float height() const override { return static_cast<float>(lines().size()) * cell().y; }

    // Draws afresh into the same bitmap at each call, so a reference from an earlier call shows
    // the new picture too.
    const Bitmap& bitmap() const override {
        picture->setSize(width(), height());
        picture->clear();
        Point corner;
        for (const std::string& line : lines()) {
            for (const char character : line) {
                // Shrunk within its cell, so that neighboring blocks stay apart.
                if (character != ' ')
                    picture->canvas().fillRect(Rect::fromSize(corner, cell().x, cell().y).grown(-1.0f), color);
                corner.x += cell().x;
            }
            corner = {0.0f, corner.y + cell().y};
        }
        return *picture;
    }

private:
    Point cell() const {
        constexpr float defaultSize = 8.0f;
        // Size 8 gives a cell of 6 by 12, size 16 one of 12 by 24.
        return Point{characterWidth, lineHeight} * (size / defaultSize);
    }

    // Breaks at newlines and, if there is a maximum width, at the last column that fits. With a
    // width of 20 and cells of 6, 20 / 6 is cut to 3 columns: "abcde" becomes "abc" and "de" with
    // word wrap, which splits words too, and just "abc" in any other style.
    std::vector<std::string> lines() const {
        const bool limited = maxWidth > 0.0f;
        // At least one column, or even the first character would count as too many and leave an
        // empty line before it.
        const auto columns = static_cast<std::size_t>(limited ? std::max(maxWidth / cell().x, 1.0f) : 0.0f);
        // Begins with one empty line, so an empty text is still one line high.
        std::vector<std::string> result(1);
        for (const char character : text.get()) {
            const bool full = limited && result.back().size() >= columns;
            if (character == '\n')
                result.emplace_back();
            else if (!full)
                result.back() += character;
            else if (lineStyle == LineStyle::wordWrap)
                result.emplace_back(1, character);
        }
        return result;
    }

    std::unique_ptr<Bitmap> picture;
};

class Window::ManualTimer : public Timer {
public:
    explicit ManualTimer(Window& owner) : Timer(owner), window(owner) {}
    // Keeps the window from finding a dead timer in its list. Does nothing if the timer is not
    // running.
    ~ManualTimer() override { std::erase(window.runningTimers, this); }

    // An interval below 1 counts as 1 ms. A timer of 0 ms would be due again right after firing,
    // and fireDueTimers would not come to an end.
    bool isDue() const { return sinceFired.getElapsed() >= static_cast<std::uint32_t>(std::max(interval.get(), 1)); }

    void elapse() {
        // Restarted first, because the handler may destroy this timer.
        sinceFired.restart();
        fire();
    }

private:
    void stopPlatformTimer() override { std::erase(window.runningTimers, this); }

    void startPlatformTimer() override {
        sinceFired.restart();
        window.runningTimers.push_back(this);
    }

    Window& window;
    IntervalTimer sinceFired;
};

class Window::ScriptedEditor : public TextEditor {
public:
    explicit ScriptedEditor(Window& owner) : TextEditor(owner), window(owner) {}

    ~ScriptedEditor() override {
        // The base destructor can no longer reach this class's closeNativeEditor, so an open box
        // is closed here. Otherwise it would keep a pointer to a dead editor.
        if (isOpen())
            window.editBox.reset();
    }

private:
    void openNativeEditor() override { window.editBox = {this, text().text, true}; }
    void closeNativeEditor() override { window.editBox.reset(); }
    void selectAll() override { window.editBox.value().allSelected = true; }
    void readNativeText() override { text().text = window.editBox.value().content; }

    Window& window;
};

class Window::ScriptedFileDialog : public OpenSaveDialog {
public:
    ScriptedFileDialog(Window& owner, FileDialog::Kind dialogKind) : window(owner), kind(dialogKind) {}

    bool run() override { return window.askForPath({kind, initialFolder, filter, defaultExtension}, path); }

private:
    Window& window;
    FileDialog::Kind kind;
};

class Window::ScriptedFolderDialog : public SelectFolderDialog {
public:
    explicit ScriptedFolderDialog(Window& owner) : window(owner) {}

    // The path is both the folder that the dialog starts from and the place for the answer.
    bool run() override { return window.askForPath({FileDialog::Kind::folder, path, title, {}}, path); }

private:
    Window& window;
};

class Window::ScriptedMenu : public PopupMenu {
public:
    explicit ScriptedMenu(Window& owner) : PopupMenu(owner), window(owner) {}

private:
    MenuItem* track(const Rect& below) override {
        window.shown.menu = this;
        window.shown.menuAnchor = below;
        // Takes the choice away, so the next menu is dismissed unless the test sets another, even
        // one opened during this menu's modal loop.
        const std::vector<std::string> choice = std::exchange(window.user.menuChoice, {});
        MenuItem* item = findItem(*this, choice);
        // Titles that lead to no visible item are a mistake in the test and throw. A disabled item
        // is found but counts as dismissing the menu, since a user could not choose it.
        if (!choice.empty() && !item)
            throw std::invalid_argument("The menu has no item " + choice.back());
        if (item && !item->enabled)
            item = nullptr;
        // Comes after all use of members, because the window may be gone when it returns.
        window.runModalLoop();
        return item;
    }

    Window& window;
};

Window::Window(float width, float height, float backingScale) : screen(std::make_unique<HeapBitmap>(backing())) {
    setRootControl(std::make_unique<RootControl>(*this));
    backing().setScale(backingScale);
    rootControl().setSize(width, height);
}

Window::~Window() {
    // Has to happen while the members still exist: the destructors of timers and editors reach
    // into runningTimers and editBox.
    destroyComponents();
}

void Window::advance(int milliseconds) {
    const SafePointer root(&rootControl());
    // Goes in steps of 1 ms, so timers with different intervals fire in the order in which they
    // fall due. Right after a tick, advance(120) ticks at 50 and 100 ms and leaves 20 ms towards
    // the next. If the window is destroyed on the way, the clock still moves the whole distance.
    for (int elapsed = 0; elapsed < milliseconds; ++elapsed) {
        advanceClock(1);
        if (root)
            fireDueTimers();
        // Asked again, because a timer may just have destroyed the window, and sinceTick with it.
        if (root && sinceTick.getElapsed() >= tickMs) {
            sinceTick.restart();
            drainEvents();
        }
    }
}

void Window::fireDueTimers() {
    const RootLock access(rootControl());
    while (access.rootAlive()) {
        // Searches from the start each time, because a handler may start, stop or destroy timers
        // and so invalidate any iterator.
        const auto due = std::ranges::find_if(runningTimers, &ManualTimer::isDue);
        if (due == runningTimers.end())
            return;
        (*due)->elapse();
    }
}

void Window::drainEvents() {
    const RootLock access(rootControl());
    // A share of its own keeps the hub alive if an event destroys the window, so the second drain
    // is still valid.
    const std::shared_ptr<EventHub> events = eventHub();
    events->drain(EventQueue::frame);
    events->drain(EventQueue::uiThread);
}

void Window::beginFrame() {
    const RootLock access(rootControl());
    const std::shared_ptr<EventHub> events = eventHub();
    // Leaves the queue for the UI thread alone; drainEvents takes care of that one.
    events->drain(EventQueue::frame);
    if (access.rootAlive())
        tickFrameTimers();
}

// The bitmap is reused, so the result changes with the next paint and ends with the window.
const Bitmap& Window::paint() {
    const RootLock access(rootControl());
    screen->setSize(rootControl().width(), rootControl().height());
    rootControl().paintDirty(*screen);
    return *screen;
}

void Window::move(Point point, Modifiers keys) {
    const RootLock access(rootControl());
    rootControl().windowMouseMove(point, keys);
}

void Window::press(Point point, Modifiers keys, MouseButton button) {
    const RootLock access(rootControl());
    // The button going down is among the held keys, as a press of the left button carries
    // leftButton. The release does not add it.
    rootControl().windowMouseDown(button, point, keys | heldBit(button));
}

void Window::release(Point point, Modifiers keys, MouseButton button) {
    const RootLock access(rootControl());
    rootControl().windowMouseUp(button, point, keys);
}

void Window::click(Point point, Modifiers keys, MouseButton button) {
    const SafePointer root(&rootControl());
    press(point, keys, button);
    // The double-click flag belongs to the press alone.
    if (root)
        release(point, keys & ~modifier::doubleClick, button);
}

// Sends press, release, press with the double-click flag, and release, unless the window goes away
// after the first click.
void Window::doubleClick(Point point) {
    const SafePointer root(&rootControl());
    click(point);
    if (root)
        click(point, modifier::doubleClick);
}

void Window::drag(Point from, Point by, Modifiers keys) {
    const SafePointer root(&rootControl());
    press(from, keys);
    // The move reports the left button as held. A drag from (10, 10) by (5, 0) moves straight to
    // (15, 10) and releases there.
    if (root)
        move(from + by, keys | modifier::leftButton);
    if (root)
        release(from + by, keys);
}

void Window::wheel(Point point, float notches, Modifiers keys) {
    constexpr float stepPerNotch = 0.01f;
    constexpr float deltaPerNotch = 25.0f;
    const RootLock access(rootControl());
    // Two notches up give 0.02 for the first pair and 50 for the second, both vertical.
    rootControl().windowMouseWheel(point, keys, {0.0f, notches * stepPerNotch}, {0.0f, notches * deltaPerNotch});
}

void Window::type(const std::string& content, TextEditor::FinishReason key) {
    const RootLock access(rootControl());
    // Throws if no edit box is open.
    EditBox& box = editBox.value();
    box.content = content;
    box.allSelected = false;
    // Comes last: readNativeText takes the content from the box, and finishing may close the box,
    // which ends the reference.
    box.editor->finish(key);
}

bool Window::runModalLoop() {
    const RootUnlock modal(rootControl());
    if (const auto action = user.duringModalLoop) // A copy, which outlives the window.
        action();
    // Asks the local object, because the window itself may no longer exist.
    return modal.rootAlive();
}

bool Window::askForPath(FileDialog dialog, Property<std::string>& path) {
    shown.fileDialogs.push_back(std::move(dialog));
    // The loop runs first, so the action in it can still set the answer, and the answer is not
    // looked at once the window is gone. The path changes only when the result is true.
    if (!runModalLoop() || !user.pathAnswer)
        return false;
    path = *user.pathAnswer;
    return true;
}

MessageResult Window::showMessageBox(const std::string& text, MessageKind kind) {
    shown.messages.push_back({text, kind});
    // The answer is read after the loop, which may change it. A window destroyed meanwhile counts
    // as cancelled.
    return runModalLoop() ? user.messageAnswer : MessageResult::cancelled;
}

std::unique_ptr<Bitmap> Window::createBitmap() {
    return std::make_unique<HeapBitmap>(backing());
}

std::unique_ptr<OpenSaveDialog> Window::createOpenDialog() {
    return std::make_unique<ScriptedFileDialog>(*this, FileDialog::Kind::open);
}

std::unique_ptr<PopupMenu> Window::createPopupMenu() {
    return std::make_unique<ScriptedMenu>(*this);
}

std::unique_ptr<OpenSaveDialog> Window::createSaveDialog() {
    return std::make_unique<ScriptedFileDialog>(*this, FileDialog::Kind::save);
}

std::unique_ptr<SelectFolderDialog> Window::createSelectFolderDialog() {
    return std::make_unique<ScriptedFolderDialog>(*this);
}

std::unique_ptr<Text> Window::createText() {
    return std::make_unique<BlockText>(*this);
}

std::unique_ptr<TextEditor> Window::createTextEditor() {
    return std::make_unique<ScriptedEditor>(*this);
}

std::unique_ptr<Timer> Window::createTimer() {
    return std::make_unique<ManualTimer>(*this);
}

// Goes down one level for each title: {"Size", "Large"} finds "Size" in the menu, then "Large"
// among the items of "Size". The first visible match on a level wins, and an empty list of titles
// gives null.
MenuItem* findItem(const Menu& menu, const std::vector<std::string>& titles) {
    const Menu* level = &menu;
    MenuItem* found = nullptr;
    for (const std::string& title : titles) {
        found = nullptr;
        for (int index = 0; index < level->itemCount() && !found; ++index) {
            if (MenuItem& item = level->itemAt(index); item.visible && item.title.get() == title)
                found = &item;
        }
        if (!found)
            return nullptr;
        // An item is itself a menu, so its own items form the next level.
        level = found;
    }
    return found;
}

std::vector<std::string> titlesOf(const Menu& menu) {
    std::vector<std::string> titles;
    for (int index = 0; index < menu.itemCount(); ++index) {
        if (menu.itemAt(index).visible)
            titles.push_back(menu.itemAt(index).title);
    }
    return titles;
}

} // namespace standIn
