/*
 * Sends real window messages to an editor window and checks what its controls, menus, text box and
 * dialogs make of them. Calls that open a menu or a dialog block the test's own thread, so the
 * user's part is prepared beforehand as a `User`, whose step a thread timer runs from inside the
 * modal loop. `pressing` builds such a step for dialogs. `GestureLog` writes down begun and ended
 * changes in order. With OpenGL a render thread shares the tree, which is why tests take a
 * `RootLock` before they touch it outside a message.
 */
#include "core/windows/WideText.h"
#include "gui/platform/OpenSaveDialog.h"
#include "gui/platform/SelectFolderDialog.h"
#include "gui/platform/TextEditor.h"
#include "gui/platform/Timer.h"
#include "tests/gui/windows/Gallery.h"
#include "tests/gui/windows/HostWindow.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <objbase.h>

namespace gui {
namespace {

/// Plays the user inside a modal loop: calls `step` from that loop until it returns true.
class User {
public:
    // A timer without a window is dispatched by whatever loop runs on this thread, the system's
    // own loops for menus and dialogs included.
    explicit User(std::function<bool()> action) : timer(SetTimer(nullptr, 0, 20, tick)) { step = std::move(action); }
    User(const User&) = delete;
    ~User() { KillTimer(nullptr, timer); }

private:
    static void CALLBACK tick(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
        // The step is taken out while it runs, so a tick that arrives from a nested message loop
        // finds nothing to call. It is put back only after returning false. Once it has returned
        // true, further ticks do nothing.
        if (auto running = std::exchange(step, nullptr); running && !running())
            step = std::move(running);
    }

    // Static because a timer callback gets no pointer of its own. A second `User` would replace
    // the step of the first, so only one may be alive at a time.
    inline static std::function<bool()> step;
    UINT_PTR timer;
};

// A null result of the search also ends up as null, since `IsWindowVisible` returns false for it.
HWND visibleWindow(const wchar_t* className) {
    const HWND window = FindWindowW(className, nullptr);
    return IsWindowVisible(window) ? window : nullptr;
}

// The class name that Windows gives to its popup menus.
HWND openMenu() {
    return visibleWindow(L"#32768");
}
// The class name of the system's standard dialogs, message boxes among them.
HWND openDialog() {
    return visibleWindow(L"#32770");
}

// The step returns false until a dialog is visible, then runs `before` once with the dialog still
// open. It captures copies, so the arguments may be temporaries.
User pressing(
    int button, const std::function<void(HWND)>& before = [](HWND) {}) {
    return User([=] {
        const HWND dialog = openDialog();
        if (dialog != nullptr) {
            before(dialog);
            // Posted, not sent: the step returns first, and the modal loop then handles the button
            // like any other message.
            PostMessageW(dialog, WM_COMMAND, button, 0);
        }
        return dialog != nullptr;
    });
}

/// Writes "(" for each begin and ")" for each end.
struct GestureLog {
    // `text` is declared before the callbacks that append to it, and so exists before they are
    // connected.
    explicit GestureLog(ValueControl& control)
        : begins(control.changeBegan, [this] { text += '('; }), ends(control.changeEnded, [this] { text += ')'; }) {}

    std::string text;
    Callback begins, ends;
};

class Messages : public HostWindow {
protected:
    // Tests take references to controls from the returned temporary and use them until the window
    // is closed or opened again.
    Gallery openGallery(GraphicsAccelerationMode mode, float scale = 1.0f) {
        open(mode, scale);
        const Gallery gallery(*ui);
        pumpMessages();
        return gallery;
    }
};

TEST_F(Messages, ADragTurnsAKnobOverTwoHundredUnitsAndATenthWithControl) {
    // The pointer travels 100 logical units. At 200 units for the full range that is half of it,
    // 2048 of about 4096. With Control it counts as 10 units, a twentieth: 205.
    for (const auto& [keys, expected] : {std::pair<WPARAM, int>{0, 2048}, {MK_CONTROL, 205}}) {
        Knob& knob = *openGallery(graphicsMode::openGl60Hz, 2.0f).knob;
        knob.acceleration = false;
        const GestureLog log(knob);
        sendMouse(WM_LBUTTONDOWN, {46, 46}, keys | MK_LBUTTON);
        EXPECT_EQ(GetCapture(), window());
        for (int up = 10; up <= 100; up += 10)
            sendMouse(WM_MOUSEMOVE, {46, 46.0f - up}, keys | MK_LBUTTON);
        // This point lies 54 units above the window. At scale 2 that is pixel -108, which must be
        // read from the message as a signed 16-bit number.
        sendMouse(WM_LBUTTONUP, {46, -54}, keys);
        EXPECT_NEAR(knob.value, expected, 1);
        EXPECT_EQ(log.text, "()");
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(Messages, ADragEndsWhenAnotherWindowTakesTheMouse) {
    Knob& knob = *openGallery(graphicsMode::gdi).knob;
    const GestureLog log(knob);
    sendMouse(WM_LBUTTONDOWN, {46, 46}, MK_LBUTTON);
    // The window that loses the mouse is told before `SetCapture` returns, so the log can be
    // checked without pumping messages.
    SetCapture(host);
    EXPECT_EQ(log.text, "()");
    // Ending the drag must not release the capture, because by now it belongs to the host.
    EXPECT_EQ(GetCapture(), host);
    sendMouse(WM_MOUSEMOVE, {46, 20});
    EXPECT_EQ(knob.value, 0);
}

TEST_F(Messages, ASubclassOfTheWindowSeesItToItsEnd) {
    static WNDPROC subclassed = nullptr;
    static bool sawEnd = false;
    const WNDPROC subclass = [](HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
        // Every message overwrites the flag, so it is true at the end only if WM_NCDESTROY was the
        // last message to come through the subclass. Both variables are static because a window
        // procedure cannot capture.
        sawEnd = message == WM_NCDESTROY;
        return CallWindowProcW(subclassed, target, message, wParam, lParam);
    };
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::gdi));
    subclassed =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass)));
    root().fullScreen = true;
    root().fullScreen = false;
    close();
    EXPECT_TRUE(sawEnd);
}

TEST_F(Messages, AWheelGestureEndsByItself) {
    Knob& knob = *openGallery(graphicsMode::gdi, 1.5f).knob;
    const GestureLog log(knob);
    for (int notch = 0; notch < 3; ++notch)
        sendMouse(WM_MOUSEWHEEL, {46, 46}, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_GT(knob.value, 0);
    // No messages are pumped between the notches and this check, so a timed end cannot come early.
    // The three notches share one beginning.
    EXPECT_EQ(log.text, "(");
    // Windows sends no message for the end of a wheel movement. The end has to come from the loop
    // some time after the last notch.
    EXPECT_TRUE(pumpUntil([&] { return log.text == "()"; }));
}

TEST_F(Messages, ReachControlsInLogicalTerms) {
    struct Probe : Control {
        using Control::Control;
        void mouseDown(MouseButton button, Point point, Modifiers modifiers) override {
            Control::mouseDown(button, point, modifiers);
            last = {point, modifiers, {}};
        }
        bool mouseWheel(WheelPhase phase, Point point, Modifiers modifiers, Point steps, Point deltas) override {
            // Other phases are left out, or they would overwrite the scroll that the test
            // compares.
            if (phase == WheelPhase::scroll) {
                last = {point, modifiers, deltas};
                lastSteps = steps;
            }
            return false;
        }
        std::tuple<Point, Modifiers, Point> last;
        Point lastSteps;
    };
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::gdi, 2.0f));
    auto& probe = root().add<Probe>();
    probe.setBounds(90, 40, 50, 50);

    struct Case {
        UINT message;
        WPARAM keys;
        Modifiers modifiers;
        Point deltas;
    };
    // The probe starts at (90, 40), so the point (100, 50.5) is (10, 10.5) inside it. At scale 2
    // the half unit is a whole pixel, 101, and survives the conversion. One notch is 25 units.
    // Shift turns the vertical wheel sideways, and with Control held as well neither key is
    // reported. Only the left button's double click is marked as one.
    for (const auto& [message, keys, modifiers, deltas] : {
             Case{WM_RBUTTONDBLCLK, MK_RBUTTON | MK_SHIFT, modifier::rightButton | modifier::shift, {}},
             {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -WHEEL_DELTA), modifier::control, {0, -25}},
             {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL | MK_SHIFT, WHEEL_DELTA), modifier::none, {25, 0}},
             {WM_MOUSEHWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), modifier::none, {50, 0}},
             {WM_LBUTTONDBLCLK, MK_LBUTTON, modifier::leftButton | modifier::doubleClick, {}},
         }) {
        sendMouse(message, {100, 50.5f}, keys);
        EXPECT_EQ(probe.last, std::tuple(Point{10, 10.5f}, modifiers, deltas)) << message;
    }
    // Still the value from the horizontal wheel case, 0.002 for each notch, as the double click
    // after it does not touch `lastSteps`.
    EXPECT_FLOAT_EQ(probe.lastSteps.x, 0.004f); // two notches after a long pause

    // The last case pressed the left button without releasing it, so a control still has the mouse
    // here.
    SendMessageW(window(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(root().captured(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return probe.hover() == nullptr; }));

    // No control uses this key, so it must go on to the host. It is posted there, and the peek
    // takes it from the queue before it is dispatched.
    SendMessageW(window(), WM_KEYDOWN, VK_SPACE, 0);
    MSG forwarded{};
    ASSERT_TRUE(PeekMessageW(&forwarded, host, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(forwarded.hwnd, host);
}

TEST_F(Messages, TimersOutliveFullScreenMode) {
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::gdi));
    root().fullScreen = true;
    int ticks = 0;
    const auto timer = ui->createTimer();
    const Callback counter(timer->fired, [&] { ++ticks; });
    timer->interval = 10;
    timer->running = true;
    // The timer was started while the full-screen window was up. Closing that window only leaves
    // full-screen mode, and the timer has to go on ticking afterwards.
    SendMessageW(window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(root().fullScreen);
    EXPECT_TRUE(pumpUntil([&] { return ticks >= 2; }));
}

TEST_F(Messages, AMenuIsChosenFromWhileFramesGoOn) {
    SelectButton& select = *openGallery(graphicsMode::openGl60Hz).select;
    const GestureLog log(select);
    // Atomic because a frame-synced timer fires on the render thread, while the user's step reads
    // the count on this one.
    std::atomic<int> framesUnderMenu = 0;
    auto timer = ui->createTimer();
    const Callback counter(timer->fired, [&] { framesUnderMenu += openMenu() != nullptr ? 1 : 0; });
    {
        const RootLock lock(root());
        // A hidden item is skipped by the arrow keys but keeps its index: two steps down reach
        // items 0 and 2, so the value becomes 2, not 1.
        select.menu().itemAt(1).visible = false;
        timer->frameSynced = true;
        timer->running = true;
    }
    const User user([&] {
        // Three frames counted with the menu open show that drawing continues while this thread is
        // held in the menu's loop.
        if (framesUnderMenu < 3)
            return false;
        for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN})
            PostMessageW(window(), WM_KEYDOWN, key, 0);
        return true;
    });
    // Returns only after the menu has closed, with the user's step running inside.
    click({240, 24});
    const RootLock lock(root());
    // Must happen here, under the lock. At the end of the scope `counter` would be destroyed
    // before `timer`, and a frame in between would call a callback that is gone.
    timer.reset();
    EXPECT_EQ(select.value, 2);
    EXPECT_EQ(log.text, "()");
}

TEST_F(Messages, TypedTextIsCommittedByEnterAndDroppedByEscape) {
    openGallery(graphicsMode::openGl60Hz);
    const auto editor = ui->createTextEditor();
    std::vector<std::string> commits;
    const Callback record(editor->textChanged, [&] { commits.push_back(editor->text().text); });
    // Enter and Tab commit and Escape drops, hence two commits from three rounds.
    for (const WPARAM lastKey : {VK_RETURN, VK_ESCAPE, VK_TAB}) {
        {
            const RootLock lock(root());
            editor->rectangle = {10, 10, 110, 30};
            editor->text().text = "old";
            editor->open();
        }
        const HWND box = GetFocus();
        ASSERT_EQ(GetParent(box), window());
        // Claiming all keys keeps a host with a dialog-style message loop from taking Enter,
        // Escape and Tab for itself.
        EXPECT_NE(SendMessageW(box, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
        for (const wchar_t character : std::wstring(L"-3\t \u00B5s"))
            PostMessageW(box, WM_CHAR, character, 0);
        PostMessageW(box, WM_KEYDOWN, lastKey, 0);
        EXPECT_TRUE(pumpUntil([&] { return !IsWindow(box); }));
    }
    EXPECT_EQ(commits, (std::vector<std::string>(2, "-3 \u00B5s")));

    const RootLock lock(root());
    // Left open on purpose of the test: the root shuts down first, the editor is destroyed after
    // it, and the fixture then calls `shutdown` a second time.
    editor->open();
    root().shutdown();
}

TEST_F(Messages, AMessageBoxDisablesTheHostAndReportsCancel) {
    openGallery(graphicsMode::openGl60Hz);
    // Owned by the host but disabled beforehand. The box must enable again only what it disabled
    // itself, so this window stays disabled while `mixer` comes back.
    const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 9, 9, host,
                                       nullptr, nullptr, nullptr);
    const HWND mixer =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 9, 9, host, nullptr, nullptr, nullptr);
    for (const int button : {IDOK, IDCANCEL}) {
        const User user = pressing(button, [&](HWND dialog) {
            EXPECT_EQ(dialog, FindWindowW(nullptr, L"Confirmation"));
            EXPECT_FALSE(IsWindowEnabled(host) || IsWindowEnabled(mixer));
        });
        const RootLock lock(root());
        EXPECT_EQ(ui->showMessageBox("Sure?", MessageKind::confirmation),
                  button == IDOK ? MessageResult::ok : MessageResult::cancelled);
        EXPECT_TRUE(IsWindowEnabled(host) && IsWindowEnabled(mixer));
        // Windows does not activate a disabled window, so this depends on the host being enabled
        // before the box disappears.
        EXPECT_EQ(GetActiveWindow(), host);
        EXPECT_FALSE(IsWindowEnabled(other));
    }
}

TEST_F(Messages, FileDialogsReturnPathsAndLeaveTheCurrentDirectoryAlone) {
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::gdi));
    const auto directory = std::filesystem::current_path();
    // Appending an empty name makes the path end in a separator, so a file name can be added to it
    // directly.
    const std::string folder = utf16ToUtf8(std::filesystem::temp_directory_path().append("").wstring());

    const auto save = ui->createSaveDialog();
    save->filter = "Presets (*.ovp)|*.ovp";
    save->defaultExtension = "ovp";
    save->initialFolder = folder;
    {
        const User user = pressing(IDCANCEL);
        EXPECT_FALSE(save->run());
    }
    {
        const User user = pressing(IDOK, [&](HWND) {
            EXPECT_FALSE(IsWindowEnabled(host));
            // The step runs on the dialog's thread, so `GetFocus` finds the name field, which has
            // the focus at first. The name has no extension; the default one must be added.
            SetWindowTextW(GetFocus(), L"Caf\u00E9");
        });
        EXPECT_TRUE(save->run());
    }
    EXPECT_EQ(save->path.get(), folder + "Caf\u00E9.ovp");
    EXPECT_EQ(std::filesystem::current_path(), directory);

    // The open dialog moves the current directory to the chosen file's folder unless it is put back.
    const auto elsewhere = std::filesystem::temp_directory_path() / "NoctaOpenDialogTest";
    std::filesystem::create_directories(elsewhere);
    const auto chosen = elsewhere / "Chosen.ovp";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog looks for it.
    std::ofstream(chosen) << "preset";
    const auto open = ui->createOpenDialog();
    open->filter = "Presets (*.ovp)|*.ovp";
    open->initialFolder = folder;
    {
        const User user = pressing(IDOK, [&](HWND) { SetWindowTextW(GetFocus(), chosen.c_str()); });
        EXPECT_TRUE(open->run());
    }
    EXPECT_EQ(open->path.get(), utf16ToUtf8(chosen.wstring()));
    EXPECT_EQ(std::filesystem::current_path(), directory);
    std::filesystem::remove_all(elsewhere);

    const auto browse = ui->createSelectFolderDialog();
    browse->path = folder;
    // The earlier users ended with their blocks, which leaves the shared step free for this one.
    const User user = pressing(IDOK, [&](HWND) { EXPECT_FALSE(IsWindowEnabled(host)); });
    EXPECT_TRUE(browse->run());
    EXPECT_EQ(browse->path.get(), folder);
}

TEST_F(Messages, TheFolderDialogOpensOnAThreadOfMultithreadedCom) {
    struct MultithreadedCom {
        // S_OK means that COM was not yet initialized on this thread. A thread already in a
        // single-threaded apartment would give an error instead, and the test would prove nothing.
        MultithreadedCom() { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
        MultithreadedCom(const MultithreadedCom&) = delete;
        ~MultithreadedCom() { CoUninitialize(); }
    };
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::gdi));
    const std::string folder = utf16ToUtf8(std::filesystem::temp_directory_path().append("").wstring());
    // Declared before the dialog, so that COM is released only after the dialog object is gone.
    const MultithreadedCom com;
    const auto browse = ui->createSelectFolderDialog();
    browse->path = folder;
    const User user = pressing(IDOK);
    EXPECT_TRUE(browse->run());
    EXPECT_EQ(browse->path.get(), folder);
}

TEST_F(Messages, TheHostMayCloseTheEditorInsideAnyModalLoopOrHandler) {
    // Destroys the user interface while one of its calls is still waiting below on the stack.
    // `pressing` then still posts OK to the dialog.
    const auto closeEditor = [&](HWND /*dialog*/) {
        SetWindowTextW(GetFocus(), L"Any name");
        close();
    };
    // Each call must report no confirmation although OK was pressed, because its editor is gone.
    // The temporary dialog objects are destroyed later than the interface that made them.
    const std::function<bool()> modalCalls[]{
        [&] { return ui->showMessageBox("Sure?", MessageKind::confirmation) == MessageResult::ok; },
        [&] { return ui->createSaveDialog()->run(); },
        [&] { return ui->createSelectFolderDialog()->run(); },
    };
    for (const auto& confirmed : modalCalls) {
        const Callback onClick(openGallery(graphicsMode::openGl60Hz).button->clickedEvent,
                               [&] { EXPECT_FALSE(confirmed()); });
        const User user = pressing(IDOK, closeEditor);
        click({140, 24});
        EXPECT_EQ(ui, nullptr);
        EXPECT_TRUE(IsWindowEnabled(host));
    }
    {
        // Here no modal loop is involved: the button's own handler destroys the button and its
        // window before returning to them.
        const Callback onClick(openGallery(graphicsMode::openGl60Hz).button->clickedEvent, [&] { close(); });
        click({140, 24});
        EXPECT_EQ(ui, nullptr);
    }
    openGallery(graphicsMode::openGl60Hz);
    const User user([&] {
        if (openMenu() != nullptr)
            close();
        return !ui;
    });
    click({240, 24});
    EXPECT_EQ(ui, nullptr);
}

TEST_F(Messages, AnExceptionStaysInsideTheWindowProcedure) {
    const Callback onClick(openGallery(graphicsMode::openGl60Hz).button->clickedEvent,
                           [] { throw std::runtime_error("failed"); });
    // The exception must be caught before it reaches the system code that called the window
    // procedure.
    EXPECT_NO_THROW(click({140, 24}));
    const RootLock lock(root());
    root().setSize(300, 200); // returns only if the render thread can have the lock
}

} // namespace
} // namespace gui
