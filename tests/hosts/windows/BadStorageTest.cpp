// The built module among missing folders, damaged files and wrong settings, for a user with a non-ASCII name.

#include "tests/hosts/windows/Sandbox.h"

#include "core/platform/Files.h"
#include "core/settings/SettingSerializer.h"
#include "core/windows/WideText.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Api = HostedPlugin::Api;

constexpr POINT presetButton{488, 20};

// Runs each test once per plugin format. One open() and close() pair makes a session, and what is
// stored lasts from one session to the next. The constructor's setting is written before any
// session starts. The window refers to the plugin, so it is made after it and goes first; a second
// open() without close() would replace the plugin beneath its window.
class BadStorage : public testing::TestWithParam<Api> {
protected:
    BadStorage() { createRegistryWriter(Sandbox::settingsKey())->serializeBool("GraphicsAcceleration", false, true); }

    void open() {
        plugin = Sandbox::load(GetParam());
        window = std::make_unique<EditorWindow>(*plugin);
    }

    void close() {
        window.reset();
        plugin.reset();
    }

    /// Chooses from the preset menu, and returns the last message that the user then saw.
    std::string choose(const std::string& text) {
        bool answered = false;
        // Emptied first, so that an empty result means that this choice brought up no message.
        sandbox.message.clear();
        sandbox.answerMenu = [&](const auto& items) {
            answered = true;
            const auto item = std::ranges::find(items, text, &Sandbox::MenuItem::text);
            EXPECT_NE(item, items.end()) << "the menu lacks " << text;
            // A missing entry has already been recorded as a failure, and the answer 0 avoids
            // reading past the end of the items.
            return item == items.end() ? 0 : item->command;
        };
        // A drag that ends where it began serves as a click.
        Sandbox::drag(*window, presetButton, presetButton);
        EXPECT_TRUE(runUntil(*plugin, std::chrono::minutes(1), [&] { return answered; })) << "no menu opened";
        // The callback refers to locals of this function, so it must be gone before they are.
        sandbox.answerMenu = nullptr;
        return sandbox.message;
    }

    std::string threshold() const { return plugin->parameterText(plugin->findParameter("Threshold").value()); }

    static std::string storedPresetFolder() {
        return createRegistryReader(Sandbox::settingsKey())->serializeString("PresetFolder", {}, {});
    }

    Sandbox sandbox;
    const std::string defaultPreset = Sandbox::presetFolder() + "Default Setting.ovp";
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<EditorWindow> window;
};

INSTANTIATE_TEST_SUITE_P(, BadStorage, testing::Values(Api::vst2, Api::vst3),
                         [](const auto& test) { return test.param == Api::vst2 ? "Vst2" : "Vst3"; });

TEST_P(BadStorage, PresetsComeBackFromANonAsciiHomeAndAfterTheirFolderIsDeleted) {
    open();
    const std::string factory = threshold();
    plugin->setByName("Threshold", "-17 dB");
    // Read back rather than compared with "-17 dB", since the plugin decides how it writes the
    // value.
    const std::string own = threshold();
    EXPECT_EQ(choose("Save As Default"), "");
    close();
    EXPECT_EQ(storedPresetFolder(), Sandbox::presetFolder());

    open();
    EXPECT_EQ(threshold(), own);
    close();

    // The saved default goes with the folder, so the next session must fall back to the factory
    // value and write the preset file anew.
    removePath(Sandbox::presetFolder());
    open();
    EXPECT_EQ(threshold(), factory);
    EXPECT_TRUE(fileExists(defaultPreset));
}

TEST_P(BadStorage, WhatCannotBeWrittenIsReportedAndKept) {
    const auto expectRefusals = [&] {
        plugin->setByName("Threshold", "-17 dB");
        EXPECT_TRUE(choose("Save As Default").ends_with("writable: " + defaultPreset)) << sandbox.message;
        EXPECT_TRUE(choose("Restore Factory Presets").starts_with("Error: Unable to restore")) << sandbox.message;
    };

    // Access rights do not bind an administrator. A file in the folder's place does, and so does another's lock.
    const std::string obstacle = Sandbox::presetFolder().substr(0, Sandbox::presetFolder().size() - 1);
    writeWholeFile(obstacle, "not a folder");
    open();
    expectRefusals();
    close();
    EXPECT_EQ(readWholeFile(obstacle), "not a folder");

    removePath(obstacle);
    open();
    const std::string stored = readWholeFile(defaultPreset);
    // An empty file here would let the comparison at the end pass without showing that anything
    // was kept.
    ASSERT_FALSE(stored.empty());
    // The handle shares reading only, so until it is closed the file can still be read, but not
    // opened for writing.
    const HANDLE lock = CreateFileW(utf8ToUtf16(defaultPreset).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    expectRefusals();
    CloseHandle(lock);
    EXPECT_EQ(readWholeFile(defaultPreset), stored);
}

TEST_P(BadStorage, DamagedFilesChangeNothingAndAreLeftAlone) {
    open();
    const std::string factory = threshold();
    close();
    const std::string map = Sandbox::dataFolder() + "MidiControllerMap.ovm";
    const std::string preset = readWholeFile(defaultPreset);
    const std::string mapping = readWholeFile(map);
    ASSERT_FALSE(mapping.empty());

    // As long as a real preset, so its length alone does not give it away.
    const std::string garbage(preset.size(), '\xff');
    for (const auto& [badPreset, badMapping] :
         {std::pair<std::string, std::string>{},
          {garbage, garbage},
          {preset.substr(0, preset.size() / 2), mapping.substr(0, mapping.size() / 2)}}) {
        SCOPED_TRACE(testing::Message() << badPreset.size() << " bytes");
        const std::pair<std::string, std::string> files[] = {
            {defaultPreset, badPreset},
            {Sandbox::dataFolder() + "InterfaceDefaults.ovd", badPreset},
            {map, badMapping}};
        for (const auto& [path, bytes] : files)
            writeWholeFile(path, bytes);

        open();
        EXPECT_EQ(threshold(), factory);
        // Moves the threshold off the factory value. Otherwise a failed load that reset the
        // parameters would look the same as one that changed nothing.
        plugin->setByName("Threshold", "-17 dB");
        const std::string own = threshold();
        EXPECT_TRUE(choose("Default Setting").starts_with("The preset file could not be opened")) << sandbox.message;
        EXPECT_EQ(threshold(), own);
        close();
        // Compared after close(), so that a write on the way out is caught as well.
        for (const auto& [path, bytes] : files)
            EXPECT_EQ(readWholeFile(path), bytes) << path;
    }
}

TEST_P(BadStorage, SettingsOfTheWrongTypeCountAsAbsent) {
    const auto settings = createRegistryWriter(Sandbox::settingsKey());
    // These digits would convert to a number, so a reader that ignored the stored type would take
    // 200 for the value.
    for (const char* name : {"RetinaEnabled", "showWelcomeHint", "InterfaceLayout", "EnableMIDIProgramChanges"})
        settings->serializeString(name, "200", {});
    for (const char* name : {"PresetFolder", "LastRunVersion"})
        settings->serializeInt(name, -1, 0);
    // A setting of the right type beside the wrong ones. It is read back below with true as the
    // fallback, so false can only come from the store, and shows that the rest of the key was not
    // discarded.
    settings->serializeBool("showInteractiveHelp", false, true);

    open();
    EXPECT_EQ(window->clientSize().cx, 620);
    EXPECT_EQ(choose("Default Setting"), "");
    close();
    EXPECT_EQ(storedPresetFolder(), Sandbox::presetFolder());
    EXPECT_FALSE(createRegistryReader(Sandbox::settingsKey())->serializeBool("showInteractiveHelp", true, true));
}

TEST_P(BadStorage, APresetFolderOnAnUnpluggedDriveIsRemembered) {
    // The test needs a machine without a drive Q. Unlike a value of the wrong type, a path that
    // cannot be reached must not be replaced by the standard folder.
    const std::string unplugged = R"(Q:\Presets\)";
    createRegistryWriter(Sandbox::settingsKey())->serializeString("PresetFolder", unplugged, {});
    open();
    EXPECT_EQ(choose("Default Setting"), "");
    EXPECT_EQ(choose("Enable MIDI Program Changes"), "");
    close();
    EXPECT_EQ(storedPresetFolder(), unplugged);
}

} // namespace
