#pragma once

#include "tools/host/EditorWindow.h"
#include "tools/host/Player.h"

#include <gtest/gtest.h>

/// Places in the editor, in logical pixels.
struct Spot {
    int x;
    int y;
};

struct Area {
    int x;
    int y;
    int width;
    int height;
};

/// The built module, never run before, with its editor open, and a user who works it through the system's own pointer
/// and keyboard. All that it stores is gone afterwards.
class EditorRig {
public:
    using Pixels = std::vector<std::uint32_t>;

    static constexpr double sampleRate = 48000;

    struct Options {
        HostedPlugin::Api api = HostedPlugin::Api::vst2;
        bool openGl = false;
        int scalePercent = 100;
        /// The host names the scale, and the user's settings leave it to the system.
        bool scaleFromHost = false;
        int numChannels = 2;
        bool hints = false;
    };

    explicit EditorRig(const Options& wanted);

    HostedPlugin& plugin() const { return *plugin_; }
    const EditorWindow& window() const { return *window_; }
    Player& player() const { return *player_; }

    static std::string presetFolder();
    static std::string controllerMapFile();

    /// Silence plays until this is called.
    void play(Channels sound);
    /// Unloads the module and loads it again, as the next session would.
    void restartHost();

    /// The limit only ends a failing test. It counts rounds of the message loop, so it grows as the machine slows.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition) const;

    int indexOf(const std::string& parameter) const { return plugin_->findParameter(parameter).value(); }
    float valueOf(const std::string& parameter) const { return plugin_->getParameter(indexOf(parameter)); }
    /// Waits until the host has that value.
    testing::AssertionResult reaches(const std::string& parameter, float value) const;
    /// Waits until the host shows that text.
    testing::AssertionResult reads(const std::string& parameter, const std::string& text) const;

    Pixels look(Area area) const;
    [[nodiscard]] bool comesToShow(Area area, const Pixels& pixels) const;
    [[nodiscard]] bool changesFrom(Area area, const Pixels& pixels) const;

    void moveTo(Spot spot) const;
    /// Out of the window.
    void moveAway() const { moveTo({-20, -20}); }
    void click(Spot spot);
    void doubleClick(Spot spot);
    void drag(Spot from, Spot to);
    /// Replaces the text of the open text box, and presses Enter.
    void type(const std::string& text) const;
    /// Opens the menu at `spot` and presses `keys` in it.
    void choose(Spot spot, std::vector<WPARAM> keys);
    /// The same for a command that opens a dialog, whose text box gets `text` before OK is pressed.
    void chooseAndConfirm(Spot spot, std::vector<WPARAM> keys, const std::string& text = {});

private:
    /// Removes what the module stores, both when it is made and when it goes.
    struct CleanSlate {
        CleanSlate();
        ~CleanSlate();
    };

    void open();
    int toPixels(int length) const { return length * options.scalePercent / 100; }
    void sendButton(DWORD action) const;
    void press();

    const Options options;
    const CleanSlate cleanSlate;
    std::unique_ptr<HostedPlugin> plugin_;
    std::unique_ptr<EditorWindow> window_;
    std::unique_ptr<Player> player_;
    /// The rig stamps its own clicks, so that what is a double click does not depend on the machine's speed.
    DWORD clickTimeMs = GetTickCount();
};
