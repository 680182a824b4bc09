/*
 * Plays the user of a real editor window: it moves the system's pointer, sends real clicks and
 * keys, and reads back parameters and pixels. Construction wipes the stored data, writes the
 * settings and only then loads the module, starts it with silence and opens the window. Places are
 * given in logical pixels and scaled on the way to the screen. Every wait goes through
 * waitUntil(), which keeps the message loop running. Input reaches whatever is in front, so
 * nothing else may take the foreground meanwhile.
 */
#include "tests/hosts/windows/EditorRig.h"

#include "core/resources/Paths.h"
#include "core/settings/SettingSerializer.h"
#include "core/windows/WideText.h"

#include <cmath>
#include <filesystem>

namespace {

constexpr char productName[] = "Nocta";
// The system's own class names for popup menus and for dialogs.
constexpr wchar_t menuClass[] = L"#32768";
constexpr wchar_t dialogClass[] = L"#32770";

std::string settingsKey() {
    return getRegistryKeyPath(productName, 1);
}

// Deletes whatever the current user has stored under the product's name, no matter which run left
// it there. Errors are ignored because on a fresh machine there is nothing to delete.
void removeStoredData() {
    RegDeleteTreeW(HKEY_CURRENT_USER, utf8ToUtf16(settingsKey()).c_str());
    std::error_code ignored;
    std::filesystem::remove_all(utf8ToUtf16(EditorRig::presetFolder()), ignored);
    std::filesystem::remove_all(utf8ToUtf16(getAppDataFolder(productName)), ignored);
}

void sendKey(WORD key, WORD character, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    for (const DWORD direction : {0, KEYEVENTF_KEYUP}) {
        input.ki = {key, character, flags | direction, 0, 0};
        SendInput(1, &input, sizeof input);
    }
}

/// Works a menu or a dialog, which holds the test's own thread: calls `action` once such a window shows.
std::jthread whenShown(const wchar_t* windowClass, const std::function<void(HWND)>& action) {
    // The action runs at most once. If the window never shows, the destructor of the jthread
    // requests a stop and joins, so the loop cannot outlive the caller's locals that the action
    // refers to.
    return std::jthread([=](const std::stop_token& stop) {
        for (; !stop.stop_requested(); Sleep(5)) {
            if (const HWND window = FindWindowW(windowClass, nullptr); IsWindowVisible(window))
                return action(window);
        }
    });
}

} // namespace

EditorRig::CleanSlate::CleanSlate() {
    removeStoredData();
}

// cleanSlate is declared ahead of the plugin, the window and the player, and so is destroyed after
// them. Anything the module writes while it unloads is removed too.
EditorRig::CleanSlate::~CleanSlate() {
    removeStoredData();
}

EditorRig::EditorRig(const Options& wanted) : options(wanted) {
    std::filesystem::create_directories(utf8ToUtf16(presetFolder()));
    {
        // The inner scope releases the writer before open() loads the module.
        const auto settings = createRegistryWriter(settingsKey());
        settings->serializeString("PresetFolder", presetFolder(), {});
        settings->serializeInt("GraphicsAcceleration", options.openGl ? 1 : 0, 0);
        constexpr int systemScale = 1;
        // With 150 percent, 150 is stored here, or else 1 is stored and open() passes 1.5 from the
        // host.
        settings->serializeInt("RetinaEnabled", options.scaleFromHost ? systemScale : options.scalePercent, 0);
        settings->serializeBool("showInteractiveHelp", options.hints, true);
    }
    open();
}

std::string EditorRig::presetFolder() {
    return utf16ToUtf8((std::filesystem::temp_directory_path() / "NoctaEditorTest").wstring());
}

std::string EditorRig::controllerMapFile() {
    return joinPath(getAppDataFolder(productName), "MidiControllerMap.ovm");
}

void EditorRig::open() {
    const auto path = HostedPlugin::modulePath(NOCTA_DIST_DIR, options.api, options.numChannels);
    plugin_ = HostedPlugin::load(options.api, path, options.numChannels);
    plugin_->start(sampleRate, Player::blockFrames);
    play({{0.0f}});
    // Comes before the window is made, so that the editor already opens at this scale.
    if (options.scaleFromHost)
        plugin_->setEditorScale(static_cast<float>(options.scalePercent) / 100.0f);
    window_ = std::make_unique<EditorWindow>(*plugin_);
    SetForegroundWindow(GetAncestor(window_->editor(), GA_ROOT));
    moveAway();
}

void EditorRig::restartHost() {
    // The player and the window both refer to the plugin and must go first. The stored data stays.
    player_.reset();
    window_.reset();
    plugin_.reset();
    open();
}

void EditorRig::play(Channels sound) {
    // Without this, the new player would be constructed while the old one still existed.
    player_.reset();
    player_ = std::make_unique<Player>(*plugin_, std::move(sound), sampleRate);
}

// Watching

bool EditorRig::waitUntil(const std::function<bool()>& condition) const {
    constexpr int mostRounds = 1500;
    bool met = false;
    int round = 0;
    // The loop also ends when the rounds run out, so the result is `met` and not what runUntil()
    // returns.
    runUntil(*plugin_, std::chrono::hours(1), [&] { return (met = condition()) || ++round == mostRounds; });
    return met;
}

testing::AssertionResult EditorRig::reaches(const std::string& parameter, float value) const {
    if (waitUntil([&] { return std::abs(valueOf(parameter) - value) < 1e-4f; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << parameter << " is " << valueOf(parameter) << ", not " << value;
}

testing::AssertionResult EditorRig::reads(const std::string& parameter, const std::string& text) const {
    const auto shown = [&] { return plugin_->parameterText(indexOf(parameter)); };
    if (waitUntil([&] { return shown() == text; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << parameter << " reads '" << shown() << "', not '" << text << "'";
}

EditorRig::Pixels EditorRig::look(Area area) const {
    const EditorWindow::Picture picture = window_->capture();
    Pixels pixels;
    // Scales the far edge and not the height, so that adjoining areas meet without gap or overlap.
    // At 150 percent, y = 1 and height = 1 cover rows 1 and 2, though a height of 1 alone would
    // scale to 1. The area must lie inside the window.
    for (int y = toPixels(area.y); y < toPixels(area.y + area.height); ++y) {
        for (int x = toPixels(area.x); x < toPixels(area.x + area.width); ++x)
            pixels.push_back(picture.pixels.at(y * picture.width + x));
    }
    return pixels;
}

bool EditorRig::comesToShow(Area area, const Pixels& pixels) const {
    return waitUntil([&] { return look(area) == pixels; });
}

bool EditorRig::changesFrom(Area area, const Pixels& pixels) const {
    return waitUntil([&] { return look(area) != pixels; });
}

// Acting

void EditorRig::moveTo(Spot spot) const {
    POINT point{toPixels(spot.x), toPixels(spot.y)};
    ClientToScreen(window_->editor(), &point);
    SetCursorPos(point.x, point.y);
    dispatchMessages();
}

void EditorRig::sendButton(DWORD action) const {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = action;
    input.mi.time = clickTimeMs;
    SendInput(1, &input, sizeof input);
    dispatchMessages();
}

void EditorRig::press() {
    // Puts each press well beyond the last one: with a double click time of 500 ms, the stamp
    // advances by 1000.
    clickTimeMs += 2 * GetDoubleClickTime();
    sendButton(MOUSEEVENTF_LEFTDOWN);
}

void EditorRig::click(Spot spot) {
    moveTo(spot);
    press();
    sendButton(MOUSEEVENTF_LEFTUP);
}

void EditorRig::doubleClick(Spot spot) {
    click(spot);
    // Bypasses press(), so the second click carries the same time stamp as the first and the two
    // count as a double click.
    sendButton(MOUSEEVENTF_LEFTDOWN);
    sendButton(MOUSEEVENTF_LEFTUP);
}

void EditorRig::drag(Spot from, Spot to) {
    constexpr int numSteps = 4;
    moveTo(from);
    press();
    // Multiplying before dividing makes the last step land exactly on `to`: from 10 to 20 the
    // pointer stops at 12, 15, 17 and 20.
    for (int step = 1; step <= numSteps; ++step)
        moveTo({from.x + (to.x - from.x) * step / numSteps, from.y + (to.y - from.y) * step / numSteps});
    sendButton(MOUSEEVENTF_LEFTUP);
}

void EditorRig::type(const std::string& text) const {
    ASSERT_TRUE(waitUntil([&] { return GetParent(GetFocus()) == window_->editor(); })) << "no text box opened";
    // Sent as characters and not as keys, so the keyboard layout has no influence.
    for (const wchar_t character : utf8ToUtf16(text))
        sendKey(0, character, KEYEVENTF_UNICODE);
    sendKey(VK_RETURN, 0, 0);
    dispatchMessages();
}

void EditorRig::choose(Spot spot, std::vector<WPARAM> keys) {
    std::atomic<bool> answered = false;
    // Started before the click, because an open menu keeps click() from returning. The keys
    // therefore have to close the menu. `answered` is declared first so that it outlives this
    // thread.
    const auto user = whenShown(menuClass, [&](HWND) {
        for (const WPARAM key : keys)
            PostMessageW(window_->editor(), WM_KEYDOWN, key, 0);
        answered = true;
    });
    click(spot);
    ASSERT_TRUE(waitUntil([&] { return answered.load(); })) << "no menu opened";
}

void EditorRig::chooseAndConfirm(Spot spot, std::vector<WPARAM> keys, const std::string& text) {
    std::atomic<bool> answered = false;
    // Must be waiting before choose() is called, which does not get past its click while the
    // dialog is open.
    const auto user = whenShown(dialogClass, [&](HWND dialog) {
        // The dialog has set itself up once it answers.
        SendMessageW(dialog, WM_NULL, 0, 0);
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        // The focus belongs to the dialog's thread, and GetFocus() would only tell about this one.
        // An empty text leaves the box as it is.
        if (!text.empty() && GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread))
            SendMessageW(thread.hwndFocus, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf8ToUtf16(text).c_str()));
        answered = true;
        // Posted and not sent, so that this thread does not wait for whatever OK sets off.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    choose(spot, std::move(keys));
    ASSERT_TRUE(waitUntil([&] { return answered.load(); })) << "no dialog opened";
}
