/*
 * Drives editor controls with simulated pointer, menu and typing input and checks what reaches the
 * plugin parameters, the undo history and the host. The fixtures share a rig that holds window,
 * editor, plugin and host. Input goes in through the window or the control, and host.take() then
 * returns the begin, set and end calls logged since the last take, so the tests compare whole
 * sequences in order. Changes from the host side run the other way, through automate(), and need a
 * frame or drained events before controls are read. Later fixtures add linked parameters and the
 * display that shows and edits a value.
 */
#include "editor/frame/NumChannelsDelegate.h"
#include "editor/frame/parameters/ValueDisplayPresenter.h"
#include "framework/model/UndoHistory.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"
#include "tests/editor/frame/EditorRig.h"

namespace {

using gui::ChangePhase;
using standIn::Window;

// Knob values run from 0 to 36000, so this is a tenth of the full travel, or 0.1 of a normalized
// value.
constexpr int tenth = 3600;

using Binding = GateEditorRig;

TEST_F(Binding, DragIsOneGestureAndOneUndoStep) {
    const gui::Knob& knob = editor->addKnob(plugin.threshold);
    EXPECT_EQ(knob.maximum, 36000);
    EXPECT_EQ(knob.value, knob.defaultValue);
    EXPECT_EQ(knob.helpText.get(), plugin.threshold.getHelpText());

    // A click without movement still opens and closes a gesture for the host, but it must send no
    // set and leave no undo step.
    window->click(knob);
    EXPECT_EQ(host.take(), (Texts{"begin Threshold", "end Threshold"}));
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 0);

    const float before = normalized(plugin.threshold);
    window->drag(Window::centerOf(knob), {0.0f, -20.0f});
    EXPECT_EQ(host.take(), (Texts{"begin Threshold", "set Threshold", "end Threshold"}));
    EXPECT_GT(normalized(plugin.threshold), before);
    EXPECT_NEAR(normalized(plugin.threshold), knob.normalizedValue(), 1e-5f);
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 1);
}

// 0.75 of 36000 is 27000. The empty host log matters as much as the value: a change that came from
// the host must not be sent back to it.
TEST_F(Binding, AutomationMovesTheControlByTheNextFrame) {
    const gui::Knob& knob = editor->addKnob(plugin.hold);
    automate(plugin.hold, 0.75f);
    window->beginFrame();
    EXPECT_EQ(knob.value, 27000);
    EXPECT_EQ(host.take(), Texts{});
}

TEST_F(Binding, SelectorOffersAndSetsEveryValue) {
    auto& selector = editor->placer().addSelectButton(200, 100, editor->barStyle);
    ControlPlacer::addParameterChoices(selector, plugin.style);
    editor->bindControl(plugin.style, &selector);
    EXPECT_EQ(standIn::titlesOf(selector.menu()), (Texts{"Classic", "Clean", "Vocal", "Guitar", "Upward", "Ducking"}));

    // The choice has to be in place before the click, because the click opens the menu and takes
    // the answer at once.
    window->user.menuChoice = {"Ducking"};
    window->click(selector);
    EXPECT_EQ(host.take(), (Texts{"begin Style", "set Style", "end Style"}));
    EXPECT_EQ(textOf(plugin.style), "Ducking");
}

// The value outlives the plugin instance, so its state at the start is not fixed. The test
// therefore reads it first and expects the opposite from a second instance built after the click.
TEST_F(Binding, InterfaceParameterIsRememberedForNewInstances) {
    auto& toggle = editor->placer().addToggleButton(200, 100, 24, editor->barStyle);
    editor->bindControl(plugin.showDisplay, &toggle);
    const bool before = plugin.showDisplay.getRawValue();
    window->click(toggle);
    EXPECT_EQ(NoctaPlugin(2).showDisplay.getRawValue(), !before);
}

// Binding a parameter to a second control unbinds the first, which then turns without any host
// call. Binding that second control to another parameter likewise leaves the old parameter with no
// control.
TEST_F(Binding, PairsStayOneToOne) {
    gui::Knob& first = editor->addKnob(plugin.attack);
    gui::Knob& second = editor->addKnob(plugin.attack);
    EXPECT_EQ(first.parameterIndex, gui::ValueControl::unbound);
    turn(first, tenth);
    EXPECT_EQ(host.take(), Texts{});

    editor->bindControl(plugin.release, &second);
    EXPECT_EQ(editor->boundControl(plugin.attack), nullptr);
    EXPECT_EQ(editor->boundControl(plugin.release), &second);

    editor->releaseControl(second);
    EXPECT_EQ(editor->boundControl(plugin.release), nullptr);
}

// Two knobs share the wet level, one for mono and one for stereo, and the delegate that matches
// the channel count decides which knob is visible and bound. The popup's target follows to the
// mono knob.
TEST_F(Binding, ChannelCountHandsTheParameterOverEvenDuringADrag) {
    gui::PopupButton& popup = editor->addPopup(plugin.inputLevel);
    gui::Knob& mono = editor->placer().addKnob(100, 100, editor->knobStyle);
    gui::Knob& stereo = editor->placer().addKnob(200, 100, editor->knobStyle);
    editor->addNumChannelsDelegate(std::make_unique<NumChannelsPopupControlDelegate>(1, mono, plugin.wetLevel, popup));
    editor->addNumChannelsDelegate(std::make_unique<NumChannelsParameterControlDelegate>(2, stereo, plugin.wetLevel));
    editor->numChannelsChanged();
    EXPECT_FALSE(mono.visible);
    EXPECT_EQ(mono.parameterIndex, gui::ValueControl::unbound);

    window->press(Window::centerOf(stereo));
    // The count changes while the stereo knob is held. Its gesture must be ended before the
    // parameter moves to the mono knob, and the later release must add nothing, so the host sees
    // exactly one begin and one end.
    plugin.setChannelCount(1);
    window->drainEvents();
    window->release(Window::centerOf(stereo));
    EXPECT_EQ(host.take(), (Texts{"begin Wet Level", "end Wet Level"}));
    EXPECT_TRUE(mono.visible);
    EXPECT_FALSE(stereo.visible);
    EXPECT_EQ(editor->boundControl(plugin.wetLevel), &mono);
    EXPECT_EQ(popup.currentTarget(), &mono);
    EXPECT_NEAR(mono.normalizedValue(), normalized(plugin.wetLevel), 1e-4f);
}

// The knob sits inside a panel, so the lookup has to descend through nested controls and convert
// coordinates on the way.
TEST_F(Binding, HostFindsTheParameterUnderAPoint) {
    editor->placer().enterGroup(editor->placer().addPanel(150, 80, 200, 100));
    const gui::Point point = Window::centerOf(editor->addKnob(plugin.knee));
    editor->placer().returnToRoot();
    EXPECT_EQ(editor->findParameterAt(point), plugin.knee.getIndex());
    // This point is five pixels inside the panel's corner, on the panel but beside the knob.
    EXPECT_EQ(editor->findParameterAt({155.0f, 85.0f}), GenericPluginInterface::noParameter);

    window->rightClick(point);
    EXPECT_EQ(host.take().back(), "menu Knee");
    EXPECT_EQ(host.menuPoint, point);

    window->rightClick(Window::centerOf(editor->addPopup(plugin.outputLevel)));
    EXPECT_EQ(host.take().back(), "menu Output Level");

    // A second panel with the same bounds now lies over the knob. The topmost control decides, so
    // the covered parameter is no longer found.
    editor->placer().addPanel(150, 80, 200, 100);
    EXPECT_EQ(editor->findParameterAt(point), GenericPluginInterface::noParameter);
}

/// The wet pan on a knob, with the dry pan linked to it.
class Links : public GateEditorRig {
protected:
    // Both start values are set and drained before linking, because the link takes its distance or
    // proportion from the values it finds.
    void link(LinkKind kind, float headStart, float memberStart) {
        automate(plugin.wetPan, headStart);
        automate(plugin.dryPan, memberStart);
        window->drainEvents();
        editor->linkParameter(plugin.dryPan, knob, kind);
    }

    // Initialized after the base class, whose constructor must already have created the editor and
    // the plugin.
    gui::Knob& knob = editor->addKnob(plugin.wetPan);
};

// Both parameters begin before either is set, and both are set before either ends, with the knob's
// own parameter first. The member leaves its 0.2 and takes the head's new value, 0.5 + 0.1 = 0.6,
// which also clears the mixed state.
TEST_F(Links, SameValueMemberIsPartOfTheGestureUntilBoundAgain) {
    link(LinkKind::sameValue, 0.5f, 0.2f);
    EXPECT_TRUE(knob.mixed);

    turn(knob, tenth);
    window->drainEvents();
    EXPECT_EQ(host.take(),
              (Texts{"begin Wet Pan", "begin Dry Pan", "set Wet Pan", "set Dry Pan", "end Wet Pan", "end Dry Pan"}));
    EXPECT_NEAR(normalized(plugin.dryPan), 0.6f, 1e-4f);
    EXPECT_FALSE(knob.mixed);

    // Binding the same pair again dissolves the link, so the next turn concerns the wet pan alone.
    editor->bindControl(plugin.wetPan, &knob);
    turn(knob, tenth);
    EXPECT_EQ(host.take(), (Texts{"begin Wet Pan", "set Wet Pan", "end Wet Pan"}));
}

// The member starts 0.4 above the head. The moves take the head to 0.8, 0.7 and 0.4, so the member
// would be at 1.2, 1.1 and 0.8, and the first two are held at 1.0. The distance is kept beyond the
// end; had it shrunk at the limit, the last move would give 0.6.
TEST_F(Links, StepLockedMemberKeepsItsDistanceAcrossTheEnd) {
    link(LinkKind::stepLocked, 0.5f, 0.9f);
    knob.changeValue(ChangePhase::begin);
    for (const auto& [steps, expected] : {std::pair{3 * tenth, 1.0f}, {-tenth, 1.0f}, {-3 * tenth, 0.8f}}) {
        knob.changeValue(ChangePhase::move, steps);
        EXPECT_NEAR(normalized(plugin.dryPan), expected, 1e-4f);
    }

    // A jump does not keep the distance: 7200 of 36000 puts the member at 0.2, not at 0.6.
    knob.jumpTo(2 * tenth);
    EXPECT_NEAR(normalized(plugin.dryPan), 0.2f, 1e-4f);
    knob.changeValue(ChangePhase::end);
}

// The head is already at its maximum and cannot rise, yet the turn must still carry the member
// from 0.5 to 0.7.
TEST_F(Links, DragGoesOnWhileOnlyAMemberCanMove) {
    link(LinkKind::stepLocked, 1.0f, 0.5f);
    turn(knob, 2 * tenth);
    EXPECT_NEAR(normalized(plugin.dryPan), 0.7f, 1e-4f);
}

TEST_F(Links, RelativeMemberChangesInProportion) {
    link(LinkKind::relative, 0.6f, 0.4f); // pans of 0.2 and -0.2
    // The head goes from 0.6 to 0.7, a pan of 0.4 and so twice its start. The member's pan doubles
    // as well, from -0.2 to -0.4, which is 0.3 normalized.
    turn(knob, tenth);
    EXPECT_NEAR(normalized(plugin.dryPan), 0.3f, 1e-3f);
}

// Inserting right after 0 gives 0 2, then 0 1 2, then 0 3 1 2. Inserting 2 again moves it rather
// than duplicating it, and linking 0 to itself changes nothing, which leaves 0 2 3 1.
TEST(LinkChains, StayWellFormedWhateverIsLinked) {
    LinkChains chains(4);
    chains.insertAfter(0, 2, LinkKind::sameValue);
    chains.insertAfter(0, 1, LinkKind::sameValue);
    chains.insertAfter(0, 3, LinkKind::sameValue);
    chains.insertAfter(0, 2, LinkKind::sameValue);
    chains.insertAfter(0, 0, LinkKind::sameValue);
    EXPECT_EQ(chains.walkFrom(0), (std::vector{0, 2, 3, 1}));

    chains.unlink(3);
    EXPECT_EQ(chains.walkFrom(0), (std::vector{0, 2, 1}));
    EXPECT_EQ(chains.headOf(1), 0);

    // Here the head is placed behind its own follower. It must first leave the front, which makes
    // 2 a head; otherwise the chain would close into a ring and a walk would not end.
    chains.insertAfter(1, 0, LinkKind::sameValue);
    EXPECT_EQ(chains.walkFrom(1), (std::vector{1, 0}));
    EXPECT_TRUE(chains.isHead(2));
}

class ValueDisplay : public GateEditorRig {
protected:
    Texts lines() const { return {display.line(0).text, display.line(1).text}; }

    // Time has to pass after the move, since the display does not appear or vanish at once.
    void hover(const gui::Control& control) {
        window->move(Window::centerOf(control));
        window->advance(300);
    }

    ParameterValueDisplay& display = editor->valueDisplay();
    gui::Knob& knob = editor->addKnob(plugin.threshold);
};

TEST_F(ValueDisplay, FollowsThePointerAndAutomation) {
    hover(knob);
    EXPECT_TRUE(display.isShowing());
    EXPECT_EQ(lines(), (Texts{"Threshold", "-18.00 dB"}));

    automate(plugin.threshold, 1.0f);
    window->beginFrame();
    EXPECT_EQ(lines()[1], textOf(plugin.threshold));

    hover(editor->addKnob(plugin.hold, 300));
    EXPECT_EQ(lines(), (Texts{"Hold", "20.00 ms"}));
    // One name and one value: the second knob replaces the first knob's lines instead of adding to
    // them.
    EXPECT_EQ(display.lineCount, 2);

    window->move({5.0f, 200.0f});
    window->advance(300);
    EXPECT_FALSE(display.isShowing());
}

// During a gesture the dragged text stays, even when the host sends a different value in between.
TEST_F(ValueDisplay, ShowsTheGestureRatherThanTheHostsEcho) {
    hover(knob);
    knob.changeValue(ChangePhase::begin);
    knob.changeValue(ChangePhase::move, tenth);
    const std::string dragged = textOf(plugin.threshold);
    automate(plugin.threshold, 0.0f);
    window->drainEvents();
    EXPECT_EQ(lines()[1], dragged);
    knob.changeValue(ChangePhase::end);
}

// The display is normally centred 4 pixels below its control. For the knob in the corner it is
// pushed right to the window's edge and placed 4 pixels above instead.
TEST_F(ValueDisplay, StaysInsideTheWindow) {
    hover(knob);
    EXPECT_FLOAT_EQ(display.boundsInRoot().center().x, knob.boundsInRoot().center().x);
    EXPECT_FLOAT_EQ(display.boundsInRoot().top, knob.boundsInRoot().bottom + 4.0f);

    const gui::Knob& cornerKnob = editor->addKnob(plugin.leftSideChainLevel, 0, 250);
    hover(cornerKnob);
    EXPECT_FLOAT_EQ(display.boundsInRoot().left, 0.0f);
    EXPECT_FLOAT_EQ(display.boundsInRoot().bottom, cornerKnob.boundsInRoot().top - 4.0f);
}

TEST_F(ValueDisplay, HasFourValueLinesAtMost) {
    for (int index = 0; index < 6; ++index)
        display.addItem(editor->valueDisplayPresenter(), &plugin.getParameter(index));
    // Six items are offered, but the count stops at one name line plus four value lines.
    EXPECT_EQ(display.lineCount, 5);
    EXPECT_EQ(display.line(4).text.get(), textOf(plugin.upwardRatio));
}

TEST_F(ValueDisplay, TypedValueReachesTheHostOnlyIfItIsANumber) {
    window->doubleClick(Window::centerOf(knob));
    ASSERT_TRUE(window->editBox);
    EXPECT_EQ(window->editBox->content, "-18.00 dB");
    // Discards what the double-click itself sent, so that later checks see the typed value alone.
    host.take();

    // Rejected text leaves the box open and the host untouched. "nan" is listed because number
    // parsers commonly accept it.
    for (const char* text : {"loud", "nan"}) {
        window->type(text);
        window->advance(100);
        ASSERT_TRUE(window->editBox) << text;
        EXPECT_EQ(host.take(), Texts{}) << text;
    }

    // With the pointer away from the knob, only the typing keeps the display up. It must still
    // show the new value after 500 and be gone after another 1000.
    window->move({5.0f, 200.0f});
    window->type("-30");
    window->advance(500);
    EXPECT_FALSE(window->editBox);
    EXPECT_EQ(host.take(), Texts{"set Threshold"});
    EXPECT_EQ(textOf(plugin.threshold), "-30.00 dB");
    EXPECT_EQ(plugin.getUndoHistory().getUndoCount(), 1);

    EXPECT_EQ(lines()[1], "-30.00 dB");
    EXPECT_TRUE(display.isShowing());
    window->advance(1000);
    EXPECT_FALSE(display.isShowing());
}

TEST_F(ValueDisplay, TypedValueThatChangesNothingKeepsTheRedoSteps) {
    const auto enter = [&](const char* text) {
        window->doubleClick(Window::centerOf(knob));
        window->type(text);
        window->advance(500);
    };
    GenericPlugin::UndoHistory& history = plugin.getUndoHistory();
    // Undo, redo and undo again leave the threshold at its starting -18 dB with one redo step
    // waiting, which a newly recorded edit would discard.
    enter("-200");
    history.undo();
    history.redo();
    history.undo();
    ASSERT_EQ(history.getRedoCount(), 1);

    for (const char* same : {"-18", "-18.00 dB"}) {
        enter(same);
        EXPECT_EQ(history.getRedoCount(), 1) << same;
    }
    history.redo();
    // After the redo the value is already at the limit that -200 was held to, so -200 and -1000
    // both change nothing and add no undo step.
    for (const char* clamped : {"-200", "-1000"}) {
        enter(clamped);
        EXPECT_EQ(history.getUndoCount(), 1) << clamped;
    }
}

TEST_F(ValueDisplay, TypedNoteGivesItsFrequency) {
    window->doubleClick(Window::centerOf(editor->addKnob(plugin.highPassFrequency, 300)));
    window->type("A4");
    EXPECT_EQ(textOf(plugin.highPassFrequency), "440.00 Hz");
}

// The modifier is set on the knob after the box opens and before the text is entered, so it is the
// state at entry that sends the value to both linked parameters.
TEST_F(ValueDisplay, TypedValueGoesToTheGroupWhileItsKeyIsHeld) {
    gui::ValueControl::linkControls(knob, editor->addKnob(plugin.upwardThreshold, 300));
    window->doubleClick(Window::centerOf(knob));
    knob.setModifiers(gui::modifier::shift);
    host.take();
    window->type("-12");
    EXPECT_EQ(host.take(), (Texts{"set Threshold", "set Threshold (Upward)"}));
}

TEST_F(ValueDisplay, ListValueCannotBeTyped) {
    window->doubleClick(Window::centerOf(editor->addKnob(plugin.style, 300)));
    EXPECT_EQ(lines(), (Texts{"Style", "Classic"}));
    EXPECT_FALSE(window->editBox);
}

// Hovering over a popup button shows nothing. A double-click brings up the display for typing, and
// it goes away again once the value is entered, although the pointer has not moved.
TEST_F(ValueDisplay, PopupButtonShowsItOnlyForTyping) {
    const gui::PopupButton& popup = editor->addPopup(plugin.inputLevel);
    hover(popup);
    EXPECT_FALSE(display.isShowing());

    window->doubleClick(Window::centerOf(popup));
    window->advance(300);
    EXPECT_TRUE(display.isShowing());
    window->type("6");
    window->advance(400);
    EXPECT_EQ(textOf(plugin.inputLevel), "+6.00 dB");
    EXPECT_FALSE(display.isShowing());
}

} // namespace
