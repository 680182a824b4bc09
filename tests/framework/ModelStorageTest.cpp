#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/settings/DisplayPreferences.h"
#include "framework/model/ComponentGroup.h"
#include "framework/model/PresetInfo.h"
#include "framework/model/SharedSettings.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"
#include "tools/presets/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Calls = Observer::Calls;
using Values = std::vector<float>;
using Preset = GenericPlugin::PresetInfo::Value;

std::string presetPath(const std::string& name) {
    return getDocumentsFolder("Toy") + name + ".ovp";
}

void storeInt(const std::string& key, const std::string& name, int value) {
    createRegistryWriter(key)->serializeInt(name, value, value);
}

// -1 means that nothing is stored, so the helper cannot tell a stored -1 from a missing value.
int storedInt(const std::string& name) {
    return createRegistryReader(ToyPlugin::keyPath)->serializeInt(name, -1, -1);
}

// The two presets differ in gain, 0.5 and 2, so the gain shows which one was loaded. Kick's two 8s
// are interface values that loading must pass over.
std::string factoryArchive() {
    ArchiveWriter archive;
    archive.addFolder("ApplicationData");
    archive.addFile("FactoryPresets/Default Setting.ovp", presetBytes({0.5f, 0, 0, 0, 1, 1}));
    archive.addFile("FactoryPresets/Drums/Kick.ovp", presetBytes({2, 0, 0, 1, 8, 8}));
    return archive.build();
}

class ModelStorage : public testing::Test {
    ScopedResource archive{"WindowsSetupDocs", factoryArchive()};
};

TEST_F(ModelStorage, FirstRunInstallsThePresetsAndOnlyARestoreOverwritesThem) {
    {
        ToyPlugin toy;
        EXPECT_EQ(toy.getPresetManager().collectPresets().size(), 2U);
        EXPECT_EQ(toy.getPresetInfo().get(), (Preset{"Default Setting", presetPath("Default Setting"), false}));
        EXPECT_EQ(toy.gain.getValue(), 0.5f);
        set(toy.gain, 1.5f);
        // Puts 1.5 into the default preset's file, to tell the user's version from the factory's
        // 0.5 further down.
        ASSERT_TRUE(toy.saveDefaultPreset());
    }
    removePath(presetPath(R"(Drums\Kick)"));
    EXPECT_EQ(ToyPlugin().getPresetManager().collectPresets().size(), 1U) << "a deleted preset stays deleted";

    // A new product version makes the next model install again. Kick, which is missing, comes
    // back, but the default preset exists and keeps its 1.5 until installFactoryContent(true)
    // overwrites it.
    standIn::machine().versionBlock[VersionField::productVersion] = "1.10";
    ToyPlugin upgraded;
    EXPECT_EQ(upgraded.getPresetManager().collectPresets().size(), 2U);
    EXPECT_EQ(upgraded.gain.getValue(), 1.5f);
    EXPECT_TRUE(upgraded.installFactoryContent(true));
    EXPECT_EQ(ToyPlugin().gain.getValue(), 0.5f);
}

TEST_F(ModelStorage, LoadingKeepsTheInterfaceAndAFailureChangesNothing) {
    ToyPlugin toy;
    Observer observer(toy);
    const Preset initial = toy.getPresetInfo().get();
    // Cut off after 20 bytes, so the load begins on a real preset and fails inside it. No value
    // read by then may reach the model.
    writeWholeFile(presetPath("Cut"), presetBytes({2, 0, 0, 1, 8, 8}).substr(0, 20));
    EXPECT_FALSE(toy.loadPreset(PresetEntry(presetPath("Cut"))));
    EXPECT_FALSE(toy.loadPreset(PresetEntry(presetPath("Missing"))));
    EXPECT_FALSE(toy.savePreset(PresetEntry(presetPath(R"(No folder\New)"))));
    EXPECT_EQ(toy.getPresetInfo().get(), initial);
    EXPECT_EQ(observer.takeEditor(), Calls{});

    EXPECT_TRUE(toy.loadPreset(toy.getPresetManager().findPresetByName("Kick").value()));
    // The file holds 8 for zoom and tint, but both keep their 1.
    EXPECT_EQ(toy.getParameters().getValues(), (Values{2, 0, 0, 1, 1, 1}));
    EXPECT_EQ(toy.getPresetInfo().get(), (Preset{"Kick", presetPath(R"(Drums\Kick)"), false}));
    // One call with -1 in place of an index covers the whole set of parameters.
    EXPECT_EQ(observer.takeHost(), (Calls{"loaded -1", "name"}));
    EXPECT_EQ(observer.takeEditor(), (Calls{"parameterChanged -1", "presetChanged 0"}));
}

TEST_F(ModelStorage, SavedPresetBecomesCurrentAndJoinsTheTree) {
    ToyPlugin toy;
    set(toy.gain, 0.25f);
    Observer observer(toy);
    EXPECT_TRUE(toy.savePreset(PresetEntry(presetPath("Mine"))));
    // The file gets all six values, the interface's two included, though loading ignores those.
    EXPECT_EQ(readWholeFile(presetPath("Mine")), presetBytes({0.25f, 0, 0, 0, 1, 1}));
    EXPECT_EQ(toy.getPresetInfo().get(), (Preset{"Mine", presetPath("Mine"), false}));
    EXPECT_TRUE(toy.getPresetManager().findPresetByName("Mine"));
    EXPECT_EQ(observer.takeHost(), Calls{"name"});
}

TEST_F(ModelStorage, HostsCutNameKeepsTheNameAndAnyOtherRenames) {
    ToyPlugin toy;
    struct Case {
        const char* name;
        const char* result;
    };
    // A name of at least 8 characters that begins the current name is taken for a cut one:
    // "Default " has 8 and keeps "Default Setting". "Default" has 7 and is a new name, and the
    // last two are not beginnings of it at all.
    for (const auto [name, result] : {Case{"Default ", "Default Setting"},
                                      {"Default Settin", "Default Setting"},
                                      {"Default", "Default"},
                                      {"Default vocal", "Default vocal"},
                                      {"Default Setting 2", "Default Setting 2"}}) {
        // Set again for each case, as the renaming ones replace it.
        toy.setPresetName("Default Setting");
        toy.setPresetName(name, 8);
        EXPECT_EQ(toy.getPresetInfo().getName(), result) << name;
    }
    // A name that belongs to a preset brings its path along, while an unknown one leaves the path
    // empty.
    toy.setPresetName("Kick", 8);
    EXPECT_EQ(toy.getPresetInfo().getPath(), presetPath(R"(Drums\Kick)"));
    toy.setPresetName("Unknown");
    EXPECT_EQ(toy.getPresetInfo().get(), (Preset{"Unknown", "", false}));
}

TEST_F(ModelStorage, TheDefaultPresetIsTheRootsOwnEvenWhenAFolderHasOneOfThatName) {
    { const ToyPlugin installsTheFactoryPresets; }
    // Has gain 2 where the root's preset has 0.5, so the value shows which of the two was loaded.
    writeWholeFile(presetPath(R"(Drums\Default Setting)"), presetBytes({2, 0, 0, 1, 8, 8}));
    ToyPlugin toy;
    EXPECT_EQ(toy.gain.getValue(), 0.5f);
    EXPECT_EQ(toy.getPresetInfo().getPath(), presetPath("Default Setting"));

    // Moves away first, so that the next call really has to look the name up.
    toy.setPresetName("Kick");
    toy.setPresetName("Default Setting");
    EXPECT_EQ(toy.getPresetInfo().getPath(), presetPath("Default Setting"));
}

TEST_F(ModelStorage, ProgramChangeLoadsLaterAndOnlyWhenEnabled) {
    ToyPlugin toy;
    toy.requestProgramChange(0, 0);
    toy.getSharedSettings().enableMidiProgramChanges = true;
    // Neither this request, which leads to no preset, nor the one made while changes were disabled
    // may leave anything for the dispatch to load.
    toy.requestProgramChange(1, 0);
    standIn::dispatchEvents();
    toy.requestProgramChange(0, 0);
    // Requested but not yet dispatched: the preset is loaded from the message loop, not inside the
    // request.
    EXPECT_EQ(toy.getPresetInfo().getName(), "Default Setting");
    standIn::dispatchEvents();
    EXPECT_EQ(toy.getPresetInfo().getName(), "Kick");
}

TEST_F(ModelStorage, AProgramChangeWaitsForAThreadThatCanLoadIt) {
    const ToyPlugin onThisThread; // so that this thread is known to run a message loop
    standIn::machine().threadsShowWindows = false;
    std::unique_ptr<ToyPlugin> toy;
    // Built on a thread that shows no windows, the model gets no event queue, so the dispatch
    // further down cannot load the preset.
    std::thread([&] { toy = std::make_unique<ToyPlugin>(); }).join();
    ASSERT_FALSE(toy->hasEventQueue());

    toy->getSharedSettings().enableMidiProgramChanges = true;
    toy->requestProgramChange(0, 0);
    standIn::dispatchEvents();
    EXPECT_EQ(toy->getPresetInfo().getName(), "Default Setting");

    // Attaching an editor from this thread gives the waiting request a message loop, and the next
    // dispatch loads it.
    const Observer editor(*toy);
    standIn::dispatchEvents();
    EXPECT_EQ(toy->getPresetInfo().getName(), "Kick");
}

TEST_F(ModelStorage, InterfaceDefaultsAreStoredOneParameterAtATime) {
    // A file that cannot be read must not keep the defaults from being saved.
    writeWholeFile(getAppDataFolder("Toy") + "InterfaceDefaults.ovd", "junk");
    ToyPlugin first;
    ToyPlugin second;
    set(first.zoom, 5);
    first.saveInterfaceDefault(first.zoom);
    set(second.tint, 6);
    // This model was built before the first one saved and still has its old zoom. It must write
    // tint alone, or the stored 5 would be lost.
    second.saveInterfaceDefault(second.tint);
    second.saveInterfaceDefault(second.gain);
    EXPECT_EQ(ToyPlugin().getParameters().getValues(), (Values{0.5f, 0, 0, 0, 5, 6}));
}

TEST_F(ModelStorage, ComponentHasPresetsOfItsOwn) {
    ToyPlugin toy;
    const std::string folder = standIn::scratchFolder();
    ParameterList& item = toy.addComponentGroup(folder, ".ovc", "OTo1", 3).addItem(toy);
    item.appendParameter(toy.delay);
    // Number and tag match those given to the group. The file arrives after the group was set up,
    // hence the rescan before it is looked up.
    writeWholeFile(folder + "Long.ovc", presetBytes({900}, 3, "OTo1"));
    toy.getPresetManager(0).rescan();
    EXPECT_TRUE(item.loadPresetFile(toy.getPresetManager(0).findPresetByName("Long").value(), 3));
    EXPECT_EQ(toy.delay.getRawValue(), 900);
}

TEST_F(ModelStorage, ControllerMapIsSharedAndOutlivesTheLastModel) {
    ControllerMapping factory;
    factory.assign(1, 3);
    const ScopedResource resource("MidiControllerMap.ovm", bytesOf([&](auto& writer) { factory.write(writer); }));
    {
        ToyPlugin first;
        Observer observer(first);
        // The change is made through a temporary model, yet the first one's observer hears of it,
        // as both use one map.
        ToyPlugin().getControllerMap().assign(7, 0);
        EXPECT_EQ(observer.takeHost(), Calls{"map"});
        EXPECT_EQ(observer.takeEditor(), Calls{"controllerMapChanged 0"});
        first.getControllerMap().assign(8, 1);
        // The temporary model has closed, but the map is not written while another model lives.
        // The later one finds entry 7 because the last to close stores it.
        EXPECT_FALSE(fileExists(getAppDataFolder("Toy") + "MidiControllerMap.ovm"));
    }
    ToyPlugin later;
    EXPECT_EQ(later.getControllerMap().getEntry(7), 0);
    later.loadFactoryControllerMap();
    // The factory map replaces the whole map and is not merged into it, so controller 7 is free
    // again.
    EXPECT_EQ(later.getControllerMap().getEntry(7), -1);
    EXPECT_EQ(later.getControllerMap().getEntry(1), 3);
}

TEST_F(ModelStorage, SettingsAreSavedAtOnceAndTheWelcomeHintComesOnce) {
    {
        ToyPlugin toy;
        EXPECT_TRUE(ToyPlugin().getSharedSettings().showWelcomeHint);
        toy.getSharedSettings().showWelcomeHint = false;
        toy.getSharedSettings().showInteractiveHelp = false;
        // Read while the model is still open: the setter itself stores the value.
        EXPECT_EQ(storedInt("showInteractiveHelp"), 0);
        EXPECT_EQ(storedInt("ShowComponentDisplays"), 1);
        EXPECT_FALSE(ToyPlugin().getSharedSettings().showWelcomeHint);

        // As another process would change them.
        storeInt(ToyPlugin::keyPath, "EnableMIDIProgramChanges", 1);
        // The next model has to read the registry afresh, even though an older one is still open
        // with the value 1.
        storeInt(ToyPlugin::keyPath, "ShowComponentDisplays", 0);
        EXPECT_FALSE(ToyPlugin().getSharedSettings().showComponentDisplays);
    }
    EXPECT_FALSE(ToyPlugin().getSharedSettings().showWelcomeHint);
    // Settings that were not changed here are not written on closing either.
    EXPECT_EQ(storedInt("InterfaceLayout"), -1);
    EXPECT_EQ(storedInt("VST2_DefaultToNoSideChain"), -1);
}

TEST_F(ModelStorage, ScaleSettingReachesTheToolkitAndTheMakersKeyOutranksIt) {
    // Larger settings are percentages: 150 gives 1.5. 250 comes down to 200, which is also what
    // the last check finds stored.
    for (const auto& [setting, scale] : {std::pair{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {150, 1.5f}, {250, 2.0f}}) {
        storeInt(ToyPlugin::keyPath, "RetinaEnabled", setting);
        const ToyPlugin toy;
        EXPECT_EQ(gui::forcedBackingScale, scale) << setting;
    }

    // Both values stand against the product's own, 250 and 2, and win. They take effect without
    // being copied into the product's key, which ends up with 200.
    storeInt(getMakerRegistryRoot(), "RetinaEnabled", 300);
    storeInt(getMakerRegistryRoot(), "GraphicsAcceleration", 0);
    ToyPlugin toy;
    toy.getSharedSettings().graphicsAcceleration = 2;
    toy.writeProductSettings();
    EXPECT_EQ(gui::forcedBackingScale, 3.0f);
    EXPECT_EQ(gui::graphicsAccelerationMode, 0);
    EXPECT_EQ(storedInt("RetinaEnabled"), 200);
}

TEST_F(ModelStorage, ProductSettingsAreReadAndAVanishedPresetFolderFallsBack) {
    storeInt(ToyPlugin::keyPath, "VST2_DefaultToNoSideChain", 1);
    standIn::settingsWriter(ToyPlugin::keyPath, RegistryRoot::localMachine)
        ->serializeString("HelpFileName", "Help", {});
    const std::string elsewhere = standIn::scratchFolder() + "Elsewhere\\";
    writeWholeFile(elsewhere + "Mine.ovp", "");
    {
        const ToyPlugin toy;
        EXPECT_TRUE(toy.defaultsToNoSideChain());
        EXPECT_EQ(toy.getHelpFileName(), "Help");
        toy.getPresetManager().rescan(elsewhere);
    }
    EXPECT_EQ(ToyPlugin().getPresetManager().getPath(), elsewhere);
    // With the folder gone, models fall back to the documents folder. That must not be stored as
    // the user's choice, or the last check would not find the old folder again.
    removePath(elsewhere);
    standIn::machine().versionBlock[VersionField::productVersion] = "1.10";
    EXPECT_EQ(ToyPlugin().getPresetManager().getPath(), getDocumentsFolder("Toy"));

    writeWholeFile(elsewhere + "Mine.ovp", "");
    EXPECT_EQ(ToyPlugin().getPresetManager().getPath(), elsewhere) << "the drive is plugged in again";
}

TEST_F(ModelStorage, ClosingLeavesAloneWhatItCouldNotReadAndWhatAnotherHostHasStored) {
    const std::string mapPath = getAppDataFolder("Toy") + "MidiControllerMap.ovm";
    const std::string elsewhere = standIn::scratchFolder();
    writeWholeFile(mapPath, "OVCM, cut short");
    {
        const ToyPlugin toy;
        // Changed behind the open model's back. On closing it must not put back the 1 it had read.
        storeInt(ToyPlugin::keyPath, "ShowComponentDisplays", 0);
    }
    EXPECT_EQ(readWholeFile(mapPath), "OVCM, cut short");
    EXPECT_EQ(storedInt("ShowComponentDisplays"), 0);

    // A number where a path is expected: the model uses its default folder and leaves the entry as
    // it is.
    storeInt(ToyPlugin::keyPath, "PresetFolder", 7);
    EXPECT_EQ(ToyPlugin().getPresetManager().getPath(), getDocumentsFolder("Toy"));
    EXPECT_EQ(storedInt("PresetFolder"), 7);

    {
        ToyPlugin toy;
        toy.getControllerMap().assign(7, 0);
        // Saved here, so the model has no changes of its own left when the newer map and folder
        // are written after it. Closing must then keep its older copies to itself.
        ASSERT_TRUE(toy.saveControllerMap());
        ControllerMapping newer;
        newer.assign(8, 1);
        ASSERT_TRUE(writeControllerMapFile(newer, mapPath));
        createRegistryWriter(ToyPlugin::keyPath)->serializeString("PresetFolder", elsewhere, {});
    }
    const ToyPlugin later;
    EXPECT_EQ(later.getControllerMap().getEntry(8), 1);
    EXPECT_EQ(later.getPresetManager().getPath(), elsewhere);
}

} // namespace
