/*
 * Works the editor's top bar as a user would and checks what its commands leave in the plugin, the
 * undo history, the menus and the messages. Answers for dialogs and message boxes are put into
 * window->user before a command runs, and what was shown is read from window->shown afterwards.
 * Several tests close the editor in the middle of a command, from a modal loop or from a parameter
 * change, since a host may do so. The fixtures differ mainly in the plugin and the preset files
 * they start with.
 */
#include "editor/frame/presets/ComponentPresetHandler.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/model/Adapter.h"
#include "framework/model/ComponentGroup.h"
#include "framework/model/UndoHistory.h"
#include "tests/editor/frame/EditorRig.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"

namespace {

using enum TopBarControl;
using standIn::findItem;
using standIn::titlesOf;

/// A host that reacts when it hears of new values.
class ReactingAdapter final : public GenericPlugin::Adapter {
public:
    ReactingAdapter(GenericPlugin& model, std::function<void()> reaction)
        : model(model), reaction(std::move(reaction)) {
        // Registered in the body, when the reaction is already stored, so a call from the plugin
        // finds it ready.
        model.setAdapter(this);
    }
    // Leaves the plugin with no adapter, not with the one it had before. The plugin must outlive
    // this object.
    ~ReactingAdapter() { model.setAdapter(nullptr); }

private:
    // Runs for any parameter, preset or not, so one preset load can run the reaction more than
    // once.
    void parameterChanged(int /*index*/, bool /*presetLoaded*/) override { reaction(); }
    void controllerMapChanged() override {}
    void latencyChanged() override {}
    void sendMidiMessage(const MidiEvent& /*message*/) override {}
    void presetNameChanged() override {}
    void exchangeRealTimeData() override {}

    GenericPlugin& model;
    std::function<void()> reaction;
};

class TopBarCommands : public GateEditorRig {
protected:
    /// Undo, redo and copy.
    std::array<bool, 3> enabled() const {
        return {editor->button(undo).enabled, editor->button(redo).enabled, editor->button(copy).enabled};
    }

    // Made as the fixture is built, so the editor must already be open by then.
    gui::Knob& knob = editor->addKnob(plugin.threshold);
};

TEST_F(TopBarCommands, UndoAndRedoFollowTheHistory) {
    // Nothing has changed yet, so there is nothing to undo or redo, and the two A/B states are
    // equal, which leaves copy nothing to do.
    EXPECT_EQ(enabled(), (std::array{false, false, false}));
    EXPECT_EQ(editor->button(undo).opacity, 90);

    const int start = knob.value;
    turn(knob, 1000);
    EXPECT_EQ(enabled(), (std::array{true, false, true}));

    click(undo);
    EXPECT_EQ(knob.value, start);
    // The value is back where it began, yet copy stays enabled: equal knob values alone do not
    // disable it.
    EXPECT_EQ(enabled(), (std::array{false, true, true}));

    click(redo);
    EXPECT_EQ(knob.value, start + 1000);

    click(undo);
    turn(knob, -1000);
    // A new change after an undo discards what could have been redone.
    EXPECT_EQ(enabled(), (std::array{true, false, true}));
}

TEST_F(TopBarCommands, ABSwitchesStatesAndCopyMakesThemEqual) {
    const auto& abButton = dynamic_cast<const ABButton&>(editor->button(compare));
    const int start = knob.value;
    turn(knob, 1000);

    click(compare);
    EXPECT_EQ(abButton.state, 1);
    // The turn went into the first state only, so the second still has the starting value.
    EXPECT_EQ(knob.value, start);
    click(compare);
    EXPECT_EQ(abButton.state, 0);
    EXPECT_EQ(knob.value, start + 1000);
    // The turn and both switches count as one undo step each.
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 3);

    // Writes the current state over the other one. The two are then equal, so copy disables itself
    // and the next switch leaves the knob at start + 1000.
    click(copy);
    EXPECT_FALSE(editor->button(copy).enabled);
    click(compare);
    EXPECT_EQ(knob.value, start + 1000);
}

TEST_F(TopBarCommands, ABButtonDimsTheOtherLetter) {
    gui::Button& abButton = editor->button(compare);
    // Without a margin the label sits around the button's centre, and in white its red channel
    // alone tells how bright a letter is.
    abButton.labelMargin = 0.0f;
    abButton.labelPart().color = gui::Color{255, 255, 255, 255};
    const auto brightnessOfLetter = [&](float offset) {
        return window->pixelAt(standIn::Window::centerOf(abButton) + gui::Point{offset, 0.0f}).red;
    };
    // The two letters lie one character width to the left and right of the centre.
    constexpr float letter = standIn::Window::characterWidth;

    // A distance of 50 out of 255 keeps slight differences in drawing from passing as dimming.
    EXPECT_GT(brightnessOfLetter(-letter), brightnessOfLetter(letter) + 50);
    click(compare);
    EXPECT_GT(brightnessOfLetter(letter), brightnessOfLetter(-letter) + 50);
}

TEST_F(TopBarCommands, PresetNameDimsOnceModified) {
    const gui::Text& name = editor->button(presets).labelPart();
    EXPECT_EQ(name.text.get(), "Default Setting");
    EXPECT_EQ(name.color.get().alpha, 255);
    turn(knob, 1000);
    window->drainEvents();
    // The name stays the same and only its alpha drops, from 255 to 160.
    EXPECT_EQ(name.color.get().alpha, 160);
}

TEST_F(TopBarCommands, PresetNameFollowsAStateThatDiffersOnlyInBeingModified) {
    const gui::Text& name = editor->button(presets).labelPart();
    turn(knob, 1000);
    // Turning there and back restores the value but not the unmodified mark, so the two A/B states
    // now differ in that mark alone.
    turn(knob, -1000);
    window->drainEvents();
    // Without a dimmed name to start from, the last check would prove nothing.
    ASSERT_EQ(name.color.get().alpha, 160);

    // No parameter changes in this switch, so the name must not depend on a parameter change to be
    // redrawn.
    click(compare);
    EXPECT_FALSE(plugin.getPresetInfo().isModified());
    EXPECT_EQ(name.color.get().alpha, 255);
}

TEST_F(TopBarCommands, OptionsAskTheHost) {
    click(hostOptions);
    EXPECT_EQ(host.take(), Texts{"options"});
}

using Menus = GateEditorRig;

TEST_F(Menus, HelpOpensAddressesAndTogglesHints) {
    EXPECT_EQ(titlesOf(openMenu(help)), (Texts{"Help Topics", "Show Interactive Help Hints", "-", "Orvendale Web Site",
                                               "Orvendale Support", "-", "About"}));
    for (const char* title : {"Help Topics", "Orvendale Web Site", "Orvendale Support"})
        choose(help, {title});
    EXPECT_EQ(standIn::machine().shellOpened,
              (Texts{"https://orvendale.example", "https://orvendale.example/support"}));

    choose(help, {"Show Interactive Help Hints"});
    EXPECT_FALSE(plugin.getSharedSettings().showInteractiveHelp);
    // The menu is opened anew, since its tick has to show the setting as it is now.
    EXPECT_FALSE(findItem(openMenu(help), {"Show Interactive Help Hints"})->checked);

    // The item is absent from the titles listed above; the editor offers it only with this
    // feature.
    editor->setFeatures({.componentDisplaysItem = true});
    choose(help, {"Show Component Displays"});
    EXPECT_FALSE(plugin.getSharedSettings().showComponentDisplays);
}

TEST_F(Menus, MidiListsAndClearsAssignments) {
    ControllerMapping& map = plugin.getControllerMap();
    // Removes whatever assignments the plugin came with, so that the lists below hold only what
    // this test assigns.
    map.clearAll();
    EXPECT_EQ(titlesOf(openMenu(midiMenu)), (Texts{"Enable MIDI", "-", "Clear", "Revert", "Save"}));
    EXPECT_FALSE(findItem(openMenu(midiMenu), {"Clear"})->enabled);

    map.assign(7, plugin.threshold.getIndex());
    map.assign(1, plugin.hold.getIndex());
    // Controller 7 stands before 1, so the list does not go by controller number.
    EXPECT_EQ(titlesOf(*findItem(openMenu(midiMenu), {"Clear"})), (Texts{"7: Threshold", "1: Hold", "-", "Clear All"}));

    choose(midiMenu, {"Clear", "7: Threshold"});
    EXPECT_EQ(map.getEntry(7), ControllerMapping::none);
    EXPECT_EQ(map.getEntry(1), plugin.hold.getIndex());
    choose(midiMenu, {"Clear", "Clear All"});
    EXPECT_EQ(map.getEntry(1), ControllerMapping::none);

    // MIDI starts enabled: the first choice turns it off and the second on again.
    for (const bool expected : {false, true}) {
        choose(midiMenu, {"Enable MIDI"});
        EXPECT_EQ(plugin.isMidiEnabled(), expected);
    }
}

/// A preset folder of Drums\Kick, Drums\Snare and Voice, whose Hold settings differ. Voice is current.
class Presets : public GateEditorRig {
protected:
    Presets() {
        // Makes the scratch folder the preset folder, and then stores that in the product
        // settings.
        plugin.getPresetManager().rescan(folder);
        plugin.writeProductSettings();
        float position = 0.0f;
        for (const char* name : {R"(Drums\Kick)", R"(Drums\Snare)", "Voice"}) {
            // Hold is saved as 0.25 in Kick, 0.5 in Snare and 0.75 in Voice, so its value tells
            // which preset was loaded.
            automate(plugin.hold, position += 0.25f);
            writeWholeFile(pathOf(name), "");
            EXPECT_TRUE(plugin.savePreset(PresetEntry(pathOf(name))));
        }
        window->drainEvents();
    }

    std::string pathOf(const std::string& name) const { return folder + name + ".ovp"; }
    std::string shownName() const { return editor->button(presets).labelPart().text; }

    // Returns the last message since the previous call, or an empty string if there was none.
    // Earlier ones in the same batch are dropped, so a test that expects several sees only the
    // final one.
    std::string takeMessage() {
        const auto messages = std::exchange(window->shown.messages, {});
        return messages.empty() ? "" : messages.back().text;
    }

    // Initialized before the constructor's body, which needs it. It ends in a backslash because
    // names are appended directly.
    const std::string folder = standIn::scratchFolder() + "Mine\\";
};

TEST_F(Presets, MenuLoadsAndTicksTheWayToThePreset) {
    EXPECT_EQ(titlesOf(openMenu(presets)), (Texts{"Drums", "Voice", "-", "Save As...", "-", "Options"}));

    choose(presets, {"Drums", "Snare"});
    EXPECT_EQ(shownName(), "Snare");
    EXPECT_NEAR(normalized(plugin.hold), 0.5f, 1e-5f);
    // A load sets many values but counts as a single undo step, and the fixture's own changes and
    // saves have left none.
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 1);

    const gui::Menu& menu = openMenu(presets);
    // The folder that holds the current preset is ticked along with the preset itself.
    EXPECT_TRUE(findItem(menu, {"Drums"})->checked);
    EXPECT_TRUE(findItem(menu, {"Drums", "Snare"})->checked);
    EXPECT_FALSE(findItem(menu, {"Drums", "Kick"})->checked);
    EXPECT_FALSE(findItem(menu, {"Voice"})->checked);

    choose(presets, {"Options", "Enable MIDI Program Changes"});
    // With program changes enabled, titles carry a pair of numbers that count from zero: Kick is
    // 0/0 and Snare 0/1.
    EXPECT_EQ(titlesOf(*findItem(openMenu(presets), {"Drums"})), (Texts{"(0/0) Kick", "(0/1) Snare"}));
}

TEST_F(Presets, BrowsingWrapsAndNeedsAPresetOfTheTree) {
    Texts visited;
    // From Voice, the last preset, next wraps to Kick and then reaches Snare. Previous goes back
    // to Kick and wraps to Voice.
    for (const auto role : {nextPreset, nextPreset, previousPreset, previousPreset}) {
        click(role);
        visited.push_back(shownName());
    }
    EXPECT_EQ(visited, (Texts{"Kick", "Snare", "Kick", "Voice"}));

    // Saving outside the preset folder makes a current preset that is not in the tree. Browsing
    // then has no place to start from, and next does nothing.
    window->user.pathAnswer = standIn::scratchFolder() + "Elsewhere.ovp";
    choose(presets, {"Save As..."});
    click(nextPreset);
    EXPECT_EQ(shownName(), "Elsewhere");
}

TEST_F(Presets, DamagedFileIsReportedAndChangesNothing) {
    const auto values = plugin.getParameters().getValues();
    // Keeps the first 60 bytes of a good preset, so the file starts correctly and ends too soon.
    writeWholeFile(pathOf("Broken"), readWholeFile(pathOf(R"(Drums\Kick)")).substr(0, 60));
    window->user.pathAnswer = pathOf("Broken");
    choose(presets, {"Options", "Open Other Preset..."});

    EXPECT_EQ(window->shown.fileDialogs.back().initialFolder, folder);
    EXPECT_TRUE(takeMessage().starts_with("The preset file could not be opened."));
    // A load that fails partway must leave the values, the name and the history as they were.
    EXPECT_EQ(plugin.getParameters().getValues(), values);
    EXPECT_EQ(shownName(), "Voice");
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 0);
}

TEST_F(Presets, SavesOverTheCurrentAndTheDefaultPreset) {
    // The menu has no Save item unless this setting is on.
    plugin.getSharedSettings().savePresetItemEnabled = true;
    automate(plugin.hold, 1.0f);
    choose(presets, {"Save"});
    // Stepping away and back loads Voice from its file again, so the 1.0 must come from disk and
    // not from the values still in the plugin.
    click(previousPreset);
    click(nextPreset);
    EXPECT_FLOAT_EQ(normalized(plugin.hold), 1.0f);

    choose(presets, {"Options", "Save As Default"});
    // A newly built plugin starts from the default preset, so it shows whether that was really
    // written.
    EXPECT_FLOAT_EQ(normalized(NoctaPlugin(2).hold), 1.0f);
    EXPECT_EQ(takeMessage(), "");
}

TEST_F(Presets, FailedSavesAreReportedWithThePath) {
    // Puts a file inside a folder that has the very name of the default preset's file, so the
    // preset cannot be written there.
    writeWholeFile(pathOf("Default Setting") + "\\in the way", "");
    choose(presets, {"Options", "Save As Default"});
    EXPECT_TRUE(takeMessage().ends_with("writable: " + pathOf("Default Setting")));

    window->user.pathAnswer = pathOf("Default Setting");
    choose(presets, {"Save As..."});
    EXPECT_TRUE(takeMessage().ends_with("writable: " + pathOf("Default Setting")));
}

TEST_F(Presets, CancelledSaveDialogShowsWhatTheUserDidInIt) {
    window->user.duringModalLoop = [&] {
        // The callback also runs in the menu's modal loop, where no file dialog has been shown
        // yet. It must wait for the dialog before it deletes the folder.
        if (!window->shown.fileDialogs.empty())
            removePath(folder + "Drums");
    };
    choose(presets, {"Save As..."});
    // The menu must reflect the deletion although nothing was saved.
    EXPECT_EQ(findItem(openMenu(presets), {"Drums"}), nullptr);
}

TEST_F(Presets, NewFolderIsEmptyUntilTheFactoryPresetsAreRestored) {
    window->user.pathAnswer = standIn::scratchFolder() + "New\\";
    choose(presets, {"Options", "Change Preset Folder..."});

    // Refusing the question must write nothing, so the folder stays empty and the menu shows its
    // disabled placeholder.
    window->user.messageAnswer = gui::MessageResult::cancelled;
    choose(presets, {"Options", "Restore Factory Presets"});
    const gui::MenuItem* placeholder = findItem(openMenu(presets), {"(No Presets)"});
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->enabled);

    window->user.messageAnswer = gui::MessageResult::ok;
    choose(presets, {"Options", "Restore Factory Presets"});
    EXPECT_NE(findItem(openMenu(presets), {"Default Setting"}), nullptr);
    // The question is still the last message, so a successful restore reports nothing further.
    EXPECT_TRUE(takeMessage().starts_with("Are you sure"));

    // This path takes the preset file Voice for a folder, so no factory preset can be written
    // below it.
    window->user.pathAnswer = pathOf("Voice") + "\\";
    choose(presets, {"Options", "Change Preset Folder..."});
    choose(presets, {"Options", "Restore Factory Presets"});
    EXPECT_TRUE(takeMessage().starts_with("Error: Unable to restore"));
}

TEST_F(Presets, CommandStopsWhenTheHostClosesTheEditorUnderItsDialog) {
    const Texts before = titlesOf(openMenu(presets));
    for (const Texts& command : {Texts{"Save As..."},
                                 {"Options", "Open Other Preset..."},
                                 {"Options", "Change Preset Folder..."},
                                 {"Options", "Restore Factory Presets"}}) {
        SCOPED_TRACE(command.back());
        int modalLoops = 0;
        window->user.pathAnswer = pathOf("Late");
        // Closes the editor while the command's own dialog or question is open. The command then
        // has to return without going on in an editor that is gone.
        window->user.duringModalLoop = [&] {
            if (++modalLoops == 2) // The first is the menu's.
                close();
        };
        choose(presets, command);
        ASSERT_FALSE(editor);
        open();
        // The reopened editor offers the same presets, so the interrupted command has neither
        // saved a file nor changed the folder.
        EXPECT_EQ(titlesOf(openMenu(presets)), before);
    }

    // Next wraps from Voice to Kick, whose file is now gone. The failure is reported in a modal
    // loop, and no menu comes first here, so the callback closes the editor at once.
    removePath(pathOf(R"(Drums\Kick)"));
    window->user.duringModalLoop = [&] { close(); };
    click(nextPreset);
    EXPECT_FALSE(editor);
}

TEST_F(Presets, LoadFinishesWhenTheHostClosesTheEditorForIt) {
    // The presets were saved with the knee at its default, so loading Kick has to change a
    // parameter that the open editor shows.
    turn(editor->addKnob(plugin.knee), 1000);
    const ReactingAdapter adapter(plugin, [&] { close(); });
    choose(presets, {"Drums", "Kick"});
    EXPECT_FALSE(editor);
    // The load must run to its end in the plugin, though the first change has already closed the
    // editor.
    EXPECT_EQ(plugin.getPresetInfo().getName(), "Kick");
}

/// Has the presets A and B in its main tree, and C in an additional folder.
class LibraryPlugin final : public GenericPlugin {
public:
    explicit LibraryPlugin(int numChannels) : GenericPlugin(numChannels) {
        initialize("Library");
        // C is saved last and so becomes the current preset, which puts the starting point of the
        // browsing test outside the main tree.
        for (const char* name : {R"(Main\A)", R"(Main\B)", R"(Extra\C)"}) {
            const PresetEntry entry(standIn::scratchFolder() + name + ".ovp");
            writeWholeFile(entry.getPath(), "");
            EXPECT_TRUE(savePreset(entry));
        }
        manager.rescan(standIn::scratchFolder() + "Main");
    }

    // Shuts down here because in the base class's destructor the manager would be destroyed and
    // the overrides below out of reach.
    ~LibraryPlugin() override { shutDown(); }

    std::string getStateMagic() const override { return "OLib"; }
    int getEditorWidth() const override { return 400; }
    int getEditorHeight() const override { return 300; }
    // One manager serves whatever kind is asked for.
    PresetManager& getPresetManager(int /*kind*/) const override { return manager; }

private:
    // Mutable because the const getter hands it out for changing.
    mutable PresetManager manager{".ovp", {standIn::scratchFolder() + "Extra"}};
};

using AdditionalFolders = EditorRig<LibraryPlugin, 2>;

TEST_F(AdditionalFolders, BrowsingLeavesThemButNeverEntersThem) {
    EXPECT_EQ(titlesOf(openMenu(presets)), (Texts{"A", "B", "-", "Extra", "-", "Save As...", "-", "Options"}));
    // C is current, so the additional folder that holds it is ticked.
    EXPECT_TRUE(findItem(openMenu(presets), {"Extra"})->checked);

    Texts visited;
    for (const auto role : {nextPreset, previousPreset, nextPreset}) {
        click(role);
        visited.push_back(editor->button(presets).labelPart().text);
    }
    // From C, next enters the main tree at A. Previous then wraps to B instead of returning to C,
    // and next wraps to A again.
    EXPECT_EQ(visited, (Texts{"A", "B", "A"}));
}

using ComponentPresets = EditorRig<ToyPlugin, false>;

TEST_F(ComponentPresets, OneItemsPresetLoadsIntoAnother) {
    const std::string folder = standIn::scratchFolder();
    ComponentGroup& group = plugin.addComponentGroup(folder + "Parts\\", ".part", "OPrt", 1);
    // Each item has one parameter, zoom in the first and delay in the second, so a preset can pass
    // between them only by position in the item, not by parameter.
    group.addItem(plugin).appendParameter(plugin.zoom);
    group.addItem(plugin).appendParameter(plugin.delay);
    // Opened only now, when the group and both its items are in the plugin.
    open();
    const auto chooseFor = [&](int item, Texts titles) {
        // The answer has to be in place before the menu is shown. An empty one chooses nothing, so
        // the menu can be inspected.
        window->user.menuChoice = std::move(titles);
        editor->componentPresetHandler(0, item).menu().show({});
    };

    chooseFor(0, {});
    EXPECT_EQ(titlesOf(*window->shown.menu), (Texts{"(No Presets)", "-", "Save As..."}));

    set(plugin.zoom, 7.0f);
    writeWholeFile(folder + "Parts\\Broken.part", "junk");
    window->user.pathAnswer = folder + "Parts\\Seven.part";
    chooseFor(0, {"Save As..."});
    EXPECT_EQ(window->shown.fileDialogs.back().filter,
              "Orvendale Component Presets (*.part)|*.part|All Files (*.*)|*.*");
    EXPECT_EQ(window->shown.fileDialogs.back().defaultExtension, "part");

    chooseFor(1, {"Seven"});
    chooseFor(1, {"Broken"});
    // Seven, saved from zoom, has set delay in one undo step. Broken has changed nothing and
    // brought up the only message.
    EXPECT_EQ(plugin.delay.getRawValue(), 7);
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 1);
    EXPECT_EQ(window->shown.messages.size(), 1U);

    set(plugin.delay, 2.0f);
    // Delay now differs from the preset's 7, so loading changes it and closes the editor while the
    // menu command is still running.
    const ReactingAdapter adapter(plugin, [&] { close(); });
    chooseFor(1, {"Seven"});
    EXPECT_FALSE(editor);
}

} // namespace
