/*
 * Covers the general behaviour of an open editor: refreshing, attaching to the model, edits,
 * hints, size and the placing of controls. The fixtures add small helpers to the rig, and one of
 * them uses a toy plugin that has several layouts and a panel. Many cases act in two steps, first
 * the change and then drainEvents() or advance(), and what is seen between the two shows which
 * work is put off to the user interface thread. Calls to the host are read with take(), so each
 * comparison covers everything since the previous one.
 */
#include "framework/model/Settings.h"
#include "gui/controls/ControlBar.h"
#include "gui/controls/FlexibleControl.h"
#include "gui/widgets/ImageLabel.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"
#include "tests/editor/frame/EditorRig.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StandInPlatform.h"

#include <thread>

namespace {

using standIn::Window;

using Frame = GateEditorRig;

// Opening refreshes with a single call for all parameters. With the feature off, the same event is
// split into one call per parameter.
TEST_F(Frame, RefreshesAllParametersAtOnceOrOneByOne) {
    EXPECT_EQ(editor->refreshed, std::vector{GenericPlugin::allParameters});

    editor->refreshed.clear();
    editor->setFeatures({});
    plugin.postToListener(GenericPlugin::ListenerEvent::parameterChanged, GenericPlugin::allParameters);
    // One past the last index. It must add no refresh, or the count below would be one too high.
    plugin.postToListener(GenericPlugin::ListenerEvent::parameterChanged, plugin.getNumParameters());
    window->drainEvents();
    EXPECT_EQ(std::ssize(editor->refreshed), plugin.getNumParameters());
}

// Automation can arrive on the audio thread, where an allocation could block. The counter starts
// after the editor has opened, so only the hundred changes are counted.
TEST_F(Frame, AutomationAllocatesNothing) {
    const AllocationCounter allocations;
    for (int step = 0; step < 100; ++step)
        automate(plugin.hold, static_cast<float>(step) / 100.0f);
    EXPECT_EQ(allocations.count(), 0);
}

// The queue is filled until post() refuses, so the event for the change is lost. Draining then
// delivers only the filler, and the knob has to find the new value by itself as time passes.
TEST_F(Frame, KnobsCatchUpWithChangesThatAFullQueueDropped) {
    const gui::Knob& knob = editor->addKnob(plugin.threshold);
    constexpr int noEvent = 1;
    while (window->eventHub()->post(noEvent, 0, gui::EventQueue::frame))
        ;
    automate(plugin.threshold, 0.75f);
    window->drainEvents();
    window->advance(100);
    EXPECT_FLOAT_EQ(knob.normalizedValue(), 0.75f);
}

// With a host, performEdit() is what sets the model. Here nobody answers, so the editor must write
// the value itself, and the text is therefore read from the parameter and not from the knob.
TEST_F(Frame, WorksWithoutAHost) {
    close();
    TestEditor alone(makeWindow(), plugin, nullptr);
    gui::Knob& knob = alone.addKnob(plugin.threshold);
    turn(knob, 1000);
    EXPECT_EQ(knob.value, knob.defaultValue + 1000);
    EXPECT_EQ(textOf(plugin.threshold), "-18.00 dB");
}

// The newer editor becomes the listener while the older is still open. Closing the older one may
// detach only itself.
TEST_F(Frame, ClosingAnOlderEditorLeavesTheNewerAttached) {
    const TestEditor newer(makeWindow(), plugin, &host);
    close();
    EXPECT_EQ(plugin.getListener(), &newer);
}

// The exception leaves open() before the editor is stored. The model must not keep a pointer to
// the half-built listener.
TEST_F(Frame, BadImageFailsTheOpeningAndLeavesTheModelAlone) {
    close();
    const ScopedResource damaged("HelpHintBackground.png", "junk");
    EXPECT_THROW(open(), std::runtime_error);
    EXPECT_EQ(plugin.getListener(), nullptr);
}

// The pointer is never released, so closing has to send the end that the host is waiting for. No
// "set" appears because the pointer did not move.
TEST_F(Frame, ClosingDuringADragEndsTheGesture) {
    window->press(Window::centerOf(editor->addKnob(plugin.threshold)));
    close();
    EXPECT_EQ(host.take(), (Texts{"begin Threshold", "end Threshold"}));
}

// The editor is destroyed while its own gesture code is still on the call stack. After each of the
// three calls to the host, that code must notice this and touch no member.
TEST_F(Frame, HostMayCloseTheEditorFromInsideAnEdit) {
    for (const char* fatalCall : {"begin Threshold", "set Threshold", "end Threshold"}) {
        open();
        host.afterCall = [&] {
            if (host.calls.back() == fatalCall)
                close();
        };
        window->drag(Window::centerOf(editor->addKnob(plugin.threshold)), {0.0f, -10.0f});
        EXPECT_FALSE(editor) << fatalCall;
    }
}

// The value alternates between 0 and 1, so that each step is a change. Three rounds of open()
// detach and attach while events are being posted from the other thread.
TEST_F(Frame, ClosesWhileAnotherThreadAutomates) {
    std::atomic<bool> done = false;
    std::thread audio([&] {
        for (int step = 0; !done; ++step)
            automate(plugin.hold, static_cast<float>(step % 2));
    });
    for (int round = 0; round < 3; ++round)
        open();
    close();
    done = true;
    audio.join();
    EXPECT_EQ(plugin.getListener(), nullptr);
}

// Each editor has a timer, but only the one that listens to the model may exchange data. Time is
// advanced in the older window alone, so the count must stand still once the newer editor is
// attached.
TEST_F(Frame, TickExchangesDataOnlyWhileAttached) {
    struct CountingAdapter final : GenericPlugin::Adapter {
        void exchangeRealTimeData() override { ++exchanges; }
        void controllerMapChanged() override {}
        void latencyChanged() override {}
        void sendMidiMessage(const MidiEvent& /*message*/) override {}
        void parameterChanged(int /*index*/, bool /*presetLoaded*/) override {}
        void presetNameChanged() override {}

        int exchanges = 0;
    } adapter;
    plugin.setAdapter(&adapter);

    window->advance(1000);
    EXPECT_EQ(adapter.exchanges, 15);

    const TestEditor newer(makeWindow(), plugin, &host);
    window->advance(1000);
    EXPECT_EQ(adapter.exchanges, 15);
    // The adapter is a local object, so the plugin must let go of it before it is destroyed.
    plugin.setAdapter(nullptr);
}

class Hints : public GateEditorRig {
protected:
    gui::ImageLabel& hint() const { return *editor->getHelpHintWindow(); }
    // An invisible hint reads as empty text, whatever its label still holds.
    std::string shownHint() const { return hint().visible ? hint().labelText().text.get() : ""; }

    // The pointer first goes to an empty spot, so that it enters the control anew even if it was
    // there already. The wait is long enough for a hint to appear.
    void restOn(const gui::Control& control) {
        window->move({5.0f, 200.0f});
        window->move(Window::centerOf(control));
        window->advance(1600);
    }
};

TEST_F(Hints, ShowOnHoverUnlessSwitchedOffOrLearning) {
    const gui::Knob& knob = editor->addKnob(plugin.threshold, 500, 200);
    restOn(knob);
    EXPECT_EQ(shownHint(), plugin.threshold.getHelpText());
    // The hint ends 10 to the left of the help button's centre.
    EXPECT_EQ(hint().frame.get().right, Window::centerOf(editor->button(TopBarControl::help)).x - 10.0f);

    // Learning hides a hint that is showing and also turns away new ones, even those asked for
    // directly.
    editor->midiLearnMode = true;
    EXPECT_EQ(shownHint(), "");
    editor->showHelpHint("Anything");
    EXPECT_EQ(shownHint(), "");
    editor->midiLearnMode = false;

    plugin.getSharedSettings().showInteractiveHelp = false;
    restOn(knob);
    EXPECT_EQ(shownHint(), "");
}

// The rig has opened its editor without the welcome, so the setting is changed and the editor
// opened again. Hovering does not replace the welcome, and only after the click do ordinary hints
// return. The last open() shows that the setting does not survive the first showing.
TEST_F(Hints, WelcomeShowsOnceAndStaysUntilClicked) {
    plugin.getSharedSettings().showWelcomeHint = true;
    open();
    const gui::Knob& knob = editor->addKnob(plugin.threshold, 500, 200);
    restOn(knob);
    EXPECT_TRUE(shownHint().starts_with("Welcome to Orvendale Nocta! This help hint window"));

    window->click(hint());
    EXPECT_EQ(shownHint(), "");
    restOn(knob);
    EXPECT_EQ(shownHint(), plugin.threshold.getHelpText());

    open();
    window->advance(1600);
    EXPECT_EQ(shownHint(), "");
}

using Size = Hints;

TEST_F(Size, FollowsTheModelAtEveryScale) {
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        // Not drained: open() closes the old editor before it could ask for a size, so the log
        // must be empty.
        automate(plugin.expertMode, 0.0f);
        open(scale);
        EXPECT_EQ(host.take(), Texts{});

        automate(plugin.expertMode, 1.0f);
        window->drainEvents();
        // The request is in logical units, and is the same at each scale.
        EXPECT_EQ(host.take(), Texts{"resize 620 450"});
        EXPECT_EQ(window->rootControl().height(), 450.0f);
        EXPECT_EQ(window->background()->height(), 450.0f);
    }
}

// The frame begins on another thread, which is joined before the log is read. The host may hear of
// the new size only when the events are drained on this thread.
TEST_F(Size, RequestFromTheRenderThreadWaitsForTheUserInterfaceThread) {
    automate(plugin.expertMode, 1.0f);
    std::thread([&] { window->beginFrame(); }).join();
    EXPECT_EQ(host.take(), Texts{});
    window->drainEvents();
    EXPECT_EQ(host.take(), Texts{"resize 620 450"});
}

// The setting silences hover hints but not this message. After the refusal the root keeps its
// height of 321, although the model is already in expert mode.
TEST_F(Size, RefusalIsExplainedEvenWithHintsOff) {
    plugin.getSharedSettings().showInteractiveHelp = false;
    host.resizes = false;
    automate(plugin.expertMode, 1.0f);
    window->drainEvents();
    EXPECT_EQ(window->rootControl().height(), 321.0f);
    EXPECT_TRUE(shownHint().starts_with("Your host cannot dynamically resize"));
}

// The hover has waited 1000 when the refusal comes, and would be due during the next 2000. It must
// not replace the message, which goes only with a click.
TEST_F(Size, RefusalStaysUntilClickedThoughAHoverHintWasOnItsWay) {
    host.resizes = false;
    window->move({5.0f, 200.0f});
    window->move(Window::centerOf(editor->addKnob(plugin.threshold, 500, 200)));
    window->advance(1000);
    automate(plugin.expertMode, 1.0f);
    window->advance(2000);
    EXPECT_TRUE(shownHint().starts_with("Your host cannot dynamically resize"));

    window->click(hint());
    EXPECT_EQ(shownHint(), "");
}

// The whole log is one request, so snapping back asked the host for nothing. The new scale repeats
// the logical size, while the background is drawn again at 321 x 2 = 642 pixels.
TEST_F(Size, FixedEditorSnapsBackAndAsksAgainAtANewScale) {
    window->rootControl().setSize(700.0f, 400.0f);
    EXPECT_EQ(window->rootControl().localBounds(), (gui::Rect{0.0f, 0.0f, 620.0f, 321.0f}));

    window->backing().setScale(2.0f);
    EXPECT_EQ(host.take(), Texts{"resize 620 321"});
    EXPECT_EQ(window->background()->pixelHeight(), 642);
}

/// Layouts of 400 x 300, 800 x 600 and 1600 x 1200, and a panel 100 high.
class Layouts : public EditorRig<ToyPlugin, true> {
protected:
    // The titles stand in the order of the layouts, since an item's position selects its layout.
    gui::SelectButton& addSizeSelector() {
        auto& selector = editor->placer().addSelectButton(200, 100, editor->barStyle);
        for (const char* title : {"Small", "Medium", "Large"})
            selector.addItem(title);
        editor->registerTopBarControl(TopBarControl::interfaceSize, selector);
        return selector;
    }
};

TEST_F(Layouts, OnlyThoseSmallerThanTheScreenAreOffered) {
    struct Case {
        MonitorSize monitor;
        float scale;
        bool mediumFits;
    };
    // Medium is 800 x 600. The screen must be wider than its pixels and higher than its pixels
    // plus 165: more than 765 at scale 1, and more than 1200 + 165 = 1365 at scale 2. A screen of
    // 0 x 0 leaves only the smallest.
    for (const auto& [monitor, scale, mediumFits] :
         {Case{{801, 766}, 1.0f, true}, Case{{800, 766}, 1.0f, false}, Case{{801, 765}, 1.0f, false},
          Case{{1601, 1366}, 2.0f, true}, Case{{1601, 1365}, 2.0f, false}, Case{{0, 0}, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << monitor.width << " x " << monitor.height);
        standIn::machine().largestMonitor = monitor;
        open(scale);
        const gui::Menu& menu = addSizeSelector().menu();
        EXPECT_TRUE(menu.itemAt(0).enabled);
        EXPECT_EQ(menu.itemAt(1).enabled, mediumFits);
        EXPECT_FALSE(menu.itemAt(2).enabled);
    }
}

// Choosing a size must also release the full-screen button, and the host gets one request and not
// a second for leaving full screen.
TEST_F(Layouts, ChoosingOneLeavesFullScreen) {
    auto& fullScreen = editor->placer().addToggleButton(300, 100, 30, editor->barStyle);
    editor->registerTopBarControl(TopBarControl::fullScreen, fullScreen);
    const auto& selector = addSizeSelector();
    window->click(fullScreen);
    EXPECT_TRUE(window->rootControl().fullScreen);

    window->user.menuChoice = {"Medium"};
    window->click(selector);
    EXPECT_FALSE(window->rootControl().fullScreen);
    EXPECT_FALSE(fullScreen.down);
    EXPECT_EQ(host.take(), Texts{"resize 800 600"});
}

// The option is set on another thread and reaches the model only with the drain. The panel then
// adds its 100 to the height of 300. A size that comes from the window is taken over as it is,
// where a fixed editor would snap back.
TEST_F(Layouts, PanelsAndTheHostsResizingChangeTheModelsSize) {
    std::thread([&] { editor->setViewOption(0, true); }).join();
    EXPECT_FALSE(plugin.getSettings().isPanelShown(0));
    window->drainEvents();
    EXPECT_EQ(host.take(), Texts{"resize 400 400"});

    window->rootControl().setSize(500.0f, 450.0f);
    EXPECT_EQ(plugin.getSettings().getSize(), (InterfaceSize{500, 450}));
}

using Placer = GateEditorRig;

// The origin is added to the position: 100 + 10 and 50 + 20. In nested groups the position given
// is still the editor's, so 60, 40 becomes 10, 5 within the group at 50, 35.
TEST_F(Placer, KeepsEditorCoordinatesInsideGroups) {
    ControlPlacer shifted(*editor, {100.0f, 50.0f});
    EXPECT_EQ(shifted.addButton(10, 20, 40, editor->barStyle).position(), (gui::Point{110.0f, 70.0f}));

    ControlPlacer& placer = editor->placer();
    placer.enterGroup(placer.addPanel(40, 30, 200, 100));
    placer.enterGroup(placer.add<gui::Control>(50, 35));
    const auto& inner = placer.add<gui::Control>(60, 40);
    EXPECT_EQ(inner.position(), (gui::Point{10.0f, 5.0f}));
    EXPECT_EQ(inner.positionInRoot(), (gui::Point{60.0f, 40.0f}));
}

// The control ignores its own 7, 7 and follows the container's width, while its height stays 0.
// The container is used up by it, so the next control goes to the root.
TEST_F(Placer, PendingContainerTakesOneControl) {
    ControlPlacer& placer = editor->placer();
    gui::Control& container = placer.addPanel(40, 30, 200, 100);
    placer.placeNextIn(container);
    const auto& inside = placer.add<gui::Control>(7, 7);
    container.setSize(250.0f, 100.0f);
    EXPECT_EQ(inside.frame.get(), (gui::Rect{0.0f, 0.0f, 250.0f, 0.0f}));
    EXPECT_EQ(placer.add<gui::Control>(7, 7).parent, &editor->rootControl());
}

TEST_F(Placer, BarIsLaidOutOnceWithEachLabelBeforeItsControl) {
    ControlPlacer& placer = editor->placer();
    gui::Button* button = nullptr;
    const gui::Label* label = nullptr;
    const gui::Button* last = nullptr;
    {
        // The layout happens when this object goes out of scope, so positions are read only after
        // the block.
        const auto hold = placer.enterGroup(placer.addControlBar(300));
        placer.addSpacer(5);
        button = &placer.addButton(0, 0, 40, editor->barStyle);
        label = &placer.addLabelFor(-74, *button);
        placer.addFlexibleSpace();
        last = &placer.addButton(0, 0, 30, editor->barStyle);
    }

    // The label was added after its button but comes before it: 5 for the spacer, then 74 for the
    // label puts the button at 79. The flexible space pushes the last one to 300 - 30 = 270.
    EXPECT_EQ(label->position().x, 5.0f);
    EXPECT_EQ(button->position().x, 79.0f);
    EXPECT_EQ(last->position().x, 270.0f);
    EXPECT_TRUE(placer.addLabelFor(200, *button).autoSize);
}

} // namespace
