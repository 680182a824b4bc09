/*
 * Checks how a plug-in's model reports its changes, keeps its undo and compare states, numbers its
 * parameter sets and sizes its editor. Most tests share a fixture that prepares the history and
 * the comparison before the test body runs, with an observer recording the calls that go to the
 * host and to the editor. A test changes the toy plug-in, then takes the recorded calls as lists,
 * so both the order and the number of reports matter. Undo and compare act on the same plug-in and
 * are therefore also tested against each other.
 */
#include "framework/model/CompareStates.h"
#include "framework/model/Settings.h"
#include "framework/model/UndoHistory.h"
#include "framework/model/VariantId.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/StandInPlatform.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Calls = Observer::Calls;

// The variant replaces just the last byte: 0x72 ('r') stays without a variant, mono gives 0x32
// ('2'), the side chain 0x34 ('4') and both together 0x33 ('3').
static_assert(makeVariantUniqueId("ONcr", 0) == 0x4F4E6372);
static_assert(makeVariantUniqueId("ONcr", monoVariant) == 0x4F4E6332);
static_assert(makeVariantUniqueId("ONcr", sideChainVariant) == 0x4F4E6334);
static_assert(makeVariantUniqueId("ONcr", monoVariant | sideChainVariant) == 0x4F4E6333);

// The members depend on their order: the observer and the two references are initialized from the
// toy, so it has to be declared first. The constructor body runs after all of them.
class Model : public testing::Test {
protected:
    /// What the editor does when it opens, and after an edit.
    Model() {
        history.captureInitialState();
        compare.captureFirstState();
    }

    // One complete user step. The value goes into the delay, so a test can tell from its raw value
    // which step it stands at.
    void edit(int value) {
        set(toy.delay, static_cast<float>(value));
        history.push();
        compare.markChanged();
    }

    ToyPlugin toy;
    Observer observer{toy};
    GenericPlugin::UndoHistory& history = toy.getUndoHistory();
    GenericPlugin::CompareStates& compare = toy.getCompareStates();
};

TEST_F(Model, ReportsAChangeToWhoeverDidNotMakeIt) {
    toy.getPresetInfo().setModified(false);
    set(toy.gain, 0.5f);
    // A change that comes from the host reaches the editor but is not echoed to the host, so index
    // 3 is missing from the first list below.
    toy.bypass.setValue(1, ChangeFlags::fromHost);
    toy.receive({0x90, 60, 1});
    EXPECT_EQ(observer.takeHost(), (Calls{"changed 0", "midi 60"}));
    EXPECT_EQ(observer.takeEditor(), (Calls{"parameterChanged 0", "parameterChanged 3"}));
    EXPECT_TRUE(toy.getPresetInfo().isModified());
}

TEST_F(Model, ChangesInABracketAreReportedAsOne) {
    {
        // The inner brackets end ten times while the outer one is open, and none of those ends may
        // report. Index -1 stands for a change that is not tied to one parameter.
        const ParameterChangeBracket outer(toy);
        for (int i = 0; i < 10; ++i) {
            const ParameterChangeBracket inner(toy);
            set(toy.gain, 0.1f * static_cast<float>(i));
        }
    }
    { const ParameterChangeBracket withoutChanges(toy); }
    EXPECT_EQ(observer.takeHost(), Calls{"changed -1"});
    EXPECT_EQ(observer.takeEditor(), Calls{"parameterChanged -1"});
}

TEST_F(Model, HostHearsOfOtherThreadsChangesOnTheUserInterfaceThread) {
    std::thread([&] {
        set(toy.delay, 64);
        // Restoring the captured state takes the delay back from 64, hence the second "latency" in
        // the list below.
        toy.restoreState(history.getCurrent());
    }).join();
    // After the join everything has been changed, yet nothing has arrived: the reports wait until
    // this thread dispatches its events.
    EXPECT_EQ(observer.takeHost(), Calls{});
    standIn::dispatchEvents();
    EXPECT_EQ(observer.takeHost(), (Calls{"latency 0", "changed 1", "latency 0", "loaded -1"}));
}

TEST_F(Model, ModelWithoutAMessageLoopReportsDirectly) {
    standIn::machine().threadsShowWindows = false;
    std::unique_ptr<ToyPlugin> second;
    // The plug-in is built on a thread without windows that has already ended, so no dispatching
    // can be waited for. The report must be there without a call of dispatchEvents().
    std::thread([&] { second = std::make_unique<ToyPlugin>(); }).join();
    second->setAdapter(&observer);
    set(second->gain, 0);
    EXPECT_EQ(observer.takeHost(), Calls{"changed 0"});
}

TEST_F(Model, SetsOfOneNameShareAnId) {
    EXPECT_EQ(toy.registerSet("Filter"), 1);
    // Names are compared with regard to case, ids count from 1, and the empty name gets 0 without
    // using up an id.
    EXPECT_EQ(toy.registerSet("filter"), 2);
    EXPECT_EQ(toy.registerSet("Filter"), 1);
    EXPECT_EQ(toy.registerSet(""), 0);
}

TEST_F(Model, UndoReachesBack99Steps) {
    for (int value = 1; value <= 150; ++value)
        edit(value);
    EXPECT_EQ(history.getUndoCount(), 99);
    // One undo more than there are steps. With 150 edits and 99 steps the oldest state left is 150
    // - 99 = 51, and the surplus call stays there.
    for (int i = 0; i < 100; ++i)
        history.undo();
    EXPECT_EQ(toy.delay.getRawValue(), 51);
    for (int i = 0; i < 100; ++i)
        history.redo();
    EXPECT_EQ(toy.delay.getRawValue(), 150);

    history.undo();
    // A new edit discards the undone state 150, so the undo after it leads back to 149.
    edit(7);
    EXPECT_EQ(history.getRedoCount(), 0);
    history.undo();
    EXPECT_EQ(toy.delay.getRawValue(), 149);
}

TEST_F(Model, UndoRestoresThePresetToo) {
    const auto initial = toy.getPresetInfo().get();
    set(toy.gain, 2);
    toy.getPresetInfo().setNameAndPath("Other", "Other.ovp");
    history.push();
    // Capturing again, as when the editor is reopened, must not drop the step just pushed: the
    // undo below still reaches the first state.
    history.captureInitialState();
    // Taking the calls also empties the lists, so that what is compared below comes from the undo
    // alone.
    observer.takeHost();
    observer.takeEditor();

    history.undo();
    EXPECT_EQ(toy.gain.getValue(), 1.0f);
    EXPECT_EQ(toy.getPresetInfo().get(), initial);
    EXPECT_EQ(history.getCurrent().label, "Initial state");
    EXPECT_EQ(observer.takeHost(), (Calls{"loaded -1", "name"}));
    EXPECT_EQ(observer.takeEditor(), (Calls{"parameterChanged -1", "presetChanged 0", "stateRestored 0"}));

    // The same file: nothing to tell about the preset.
    set(toy.gain, 3);
    history.push();
    observer.takeHost();
    observer.takeEditor();
    history.undo();
    EXPECT_EQ(observer.takeHost(), Calls{"loaded -1"});
    EXPECT_EQ(observer.takeEditor(), (Calls{"parameterChanged -1", "stateRestored 0"}));

    // The same file under a name that the host gave it.
    toy.getPresetInfo().setNameAndPath("Renamed", initial.path);
    set(toy.gain, 4);
    // The path equals the initial one and only the name differs. That is enough for the preset to
    // count as changed when the undo brings the old name back.
    history.push();
    observer.takeHost();
    observer.takeEditor();
    history.undo();
    EXPECT_EQ(toy.getPresetInfo().get(), initial);
    EXPECT_EQ(observer.takeHost(), (Calls{"loaded -1", "name"}));
    EXPECT_EQ(observer.takeEditor(), (Calls{"parameterChanged -1", "presetChanged 0", "stateRestored 0"}));
}

TEST_F(Model, CompareAndUndoRestoreEachOthersState) {
    const auto state = [&] { return std::pair(compare.getActive(), toy.delay.getRawValue()); };
    edit(10);
    // The other side still holds the state captured at the start, with a delay of 0.
    compare.toggle();
    EXPECT_EQ(state(), std::pair(1, 0));
    edit(20);
    compare.toggle();
    EXPECT_EQ(state(), std::pair(0, 10));
    // Switching sides is a step of its own in the history. Undoing it brings back side 1 along
    // with its delay of 20, not merely a value on side 0.
    history.undo();
    EXPECT_EQ(state(), std::pair(1, 20));

    compare.copyToOther();
    EXPECT_FALSE(compare.hasChangedSinceCopy());
    compare.toggle();
    EXPECT_EQ(state(), std::pair(0, 20));
    history.undo();
    // After the undo the earlier copy no longer counts as up to date.
    EXPECT_TRUE(compare.hasChangedSinceCopy());
}

// Sizes are inherited by instances created while the first one exists. The figures agree with a
// base of 400 x 300 and 100 more in height for the panel: 4 * 300 + 100 = 1300 for the first, 2 *
// 300 + 100 = 700 for the next, which gets a smaller layout.
TEST(InterfaceSize, FollowsLayoutPanelsAndMonitorIntoTheNextInstance) {
    const auto sizeOf = [](const ToyPlugin& toy) { return std::pair(toy.getEditorWidth(), toy.getEditorHeight()); };
    ToyPlugin first(true);
    first.getSettings().interfaceLayout = 2;
    first.getSettings().setPanelShown(0, true);
    EXPECT_EQ(sizeOf(first), std::pair(1600, 1300));
    EXPECT_EQ(sizeOf(ToyPlugin(true)), std::pair(800, 700));

    // The width of 100 is raised to 400, while the height of 2000 is kept in this instance. The
    // next one is limited to 1080 - 165 + 100 = 1015.
    first.setInterfaceSize({100, 2000});
    EXPECT_EQ(sizeOf(first), std::pair(400, 2000));
    EXPECT_EQ(first.getMaxEditorWidth(), 1600);
    EXPECT_EQ(sizeOf(ToyPlugin(true)), std::pair(400, 1080 - 165 + 100));

    ToyPlugin fixed;
    // A plug-in that was not created as resizable ignores the request.
    fixed.setInterfaceSize({900, 900});
    EXPECT_EQ(sizeOf(fixed), std::pair(400, 300));
}

} // namespace
