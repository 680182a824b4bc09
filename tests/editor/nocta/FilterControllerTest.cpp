/*
 * Drags and types on the two handles of the filter controller and checks the high pass and low
 * pass parameters behind them. The high pass must never exceed the low pass, so a handle that
 * meets the other pushes it in a drag and is held back by it when a frequency is typed. The
 * fixture starts with the parameters at 0.25 and 0.75 and an empty host log. After each gesture
 * the tests compare the values, the host calls and the number of undo steps.
 */
#include "editor/displays/FilterButton.h"
#include "tests/editor/nocta/NoctaRig.h"

namespace {

// These must match the end of the host's log entries, which is how expectWholeEdits() sorts calls
// by parameter.
const std::string highPassName = "High Pass Frequency";
const std::string lowPassName = "Low Pass Frequency";

class FilterController : public NoctaRig {
protected:
    /// The pixels that a handle can travel.
    static constexpr float track = 192.0f;

    FilterController() {
        turnOn(plugin.expertMode);
        highPass.setValue(0.25f, ChangeFlags::fromHost);
        lowPass.setValue(0.75f, ChangeFlags::fromHost);
        window->drainEvents();
        // Closes the setup into its own undo point, so that a test's first undo returns to 0.25
        // and 0.75 and not to the state before them.
        editor->recordUndoPoint();
        host.take();
    }

    // The handles are looked up on every call because they move with their parameters. A test that
    // needs a fixed point must store it before the drag.
    gui::Point left() const { return standIn::Window::centerOf(find<SimpleFilterController>().leftHandle()); }
    gui::Point right() const { return standIn::Window::centerOf(find<SimpleFilterController>().rightHandle()); }
    gui::Point band() const { return (left() + right()) * 0.5f; }

    /// Each parameter that moved had one begin and one end, around all of its moves.
    void expectWholeEdits() {
        const Texts calls = host.take();
        for (const std::string& name : {highPassName, lowPassName}) {
            Texts own;
            std::ranges::copy_if(calls, std::back_inserter(own),
                                 [&](const auto& call) { return call.ends_with(name); });
            // Collapses neighbouring repeats, so begin, set, set, end becomes begin, set, end. A
            // second begin after an end survives and fails the comparison. A parameter without
            // calls passes.
            own.erase(std::unique(own.begin(), own.end()), own.end());
            if (!own.empty()) {
                EXPECT_EQ(own, (Texts{"begin " + name, "set " + name, "end " + name}));
            }
        }
    }

    AbstractPluginParameter& highPass = plugin.highPassFrequency;
    AbstractPluginParameter& lowPass = plugin.lowPassFrequency;
};

// Shares are fractions of the track. Control slows the handle to a tenth: -0.5 moves 0.75 to 0.7.
// Pushing takes the other handle along to 0.875. Shift moves both by the same amount, 0.25 to
// 0.875 and 0.75 to a limit of 1.0. Alt resets a handle, or both when the band is used.
TEST_F(FilterController, EveryGestureIsAWholeEditAndOneUndoStep) {
    using namespace gui::modifier;
    struct Case {
        const char* name;
        gui::Point from;
        float share;
        gui::Modifiers keys;
        float highPass, lowPass;
    };
    // The start points are computed once, before the loop. They stay valid because each case ends
    // with an undo, and draining the events puts the handles back.
    for (const Case& each : {Case{"drag", left(), 0.25f, none, 0.5f, 0.75f},
                             {"fine", right(), -0.5f, control, 0.25f, 0.7f},
                             {"push up", left(), 0.625f, none, 0.875f, 0.875f},
                             {"push down", right(), -1.0f, none, 0.0f, 0.0f},
                             {"both", left(), 0.625f, shift, 0.875f, 1.0f},
                             {"band", band(), -0.125f, none, 0.125f, 0.625f},
                             {"reset one", left(), 0.0f, alt, 0.0f, 0.75f},
                             {"reset band", band(), 0.0f, alt, 0.0f, 1.0f}}) {
        SCOPED_TRACE(each.name);
        const int stepsBefore = undoSteps();
        window->drag(each.from, {each.share * track, 0.0f}, each.keys);
        EXPECT_NEAR(highPass.getValue(), each.highPass, 1e-4f);
        EXPECT_NEAR(lowPass.getValue(), each.lowPass, 1e-4f);
        expectWholeEdits();
        EXPECT_EQ(undoSteps(), stepsBefore + 1);
        plugin.getUndoHistory().undo();
        window->drainEvents();
    }

    // Four pixels are too few to count as a drag, so not even a begin is sent.
    window->drag(left(), {4.0f, 0.0f});
    EXPECT_EQ(host.take(), Texts{});
}

// The handle starts 48 pixels from the left end and the pointer goes 200. The way back must be
// measured from the start of the drag; if it were added to the clamped position, the handle would
// end at 200 pixels and push the low pass.
TEST_F(FilterController, APointerThatRanPastTheEndPushesNothingOnItsWayBack) {
    const gui::Point start = left();
    window->press(start);
    window->move(start - gui::Point{200, 0}, gui::modifier::leftButton);
    window->move(start, gui::modifier::leftButton);
    window->release(start);
    EXPECT_NEAR(highPass.getValue(), 0.25f, 1e-4f);
    EXPECT_EQ(lowPass.getValue(), 0.75f);
}

// The pointer reaches 1.25, so both handles stop at 1.0. When shift joins, movement counts from
// those positions: an eighth of the track back gives 0.875 for both. Counting from the original
// values would separate or cross them.
TEST_F(FilterController, HandlesStayInOrderWhenShiftJoinsAPushBeyondTheEnd) {
    using namespace gui::modifier;
    const gui::Point beyondEnd = left() + gui::Point{track, 0};
    const gui::Point back = beyondEnd - gui::Point{track / 8, 0};
    window->press(left());
    window->move(beyondEnd, leftButton);
    window->move(back, leftButton | shift);
    window->release(back);
    EXPECT_NEAR(lowPass.getValue(), 0.875f, 1e-4f);
    EXPECT_EQ(highPass.getValue(), lowPass.getValue());
    expectWholeEdits();
}

TEST_F(FilterController, ClosingTheEditorEndsADragOfTheBand) {
    window->press(band());
    window->move(band() + gui::Point{20, 0}, gui::modifier::leftButton);
    // Destroys the editor while the button is held. Both parameters must still receive their end,
    // which makes three calls for each.
    editor.reset();
    EXPECT_EQ(host.calls.size(), 6u);
    expectWholeEdits();
}

// The cases build on one another and their order matters: the high pass ends at "Off", its
// minimum, and the low pass at 2.5 kHz. Rejected text must then leave that minimum alone, and 9000
// is held back to the low pass.
TEST_F(FilterController, TypedFrequenciesNeverCross) {
    struct Case {
        bool onLeft;
        const char* typed;
        const char* shown;
    };
    for (const auto [onLeft, typed, shown] : {Case{true, "999", "999 Hz"},
                                              {true, "1000", "1 kHz"},
                                              {false, "2.5k", "2.5 kHz"},
                                              {true, "A4", "440 Hz"},
                                              {true, "OFF", "Off"}}) {
        const int stepsBefore = undoSteps();
        window->doubleClick(onLeft ? left() : right());
        window->type(typed);
        window->drainEvents();
        EXPECT_TRUE(shows(shown)) << typed;
        EXPECT_EQ(undoSteps(), stepsBefore + 1);
    }

    window->doubleClick(left());
    for (const char* nonsense : {"nan", "loud"}) {
        window->type(nonsense);
        window->drainEvents();
        ASSERT_TRUE(window->editBox);
        EXPECT_EQ(highPass.getValue(), highPass.getMin());
    }
    window->type("9000");
    EXPECT_EQ(highPass.getValue(), lowPass.getValue());
}

TEST_F(FilterController, ATypedFrequencyThatChangesNothingKeepsTheRedoSteps) {
    const auto enter = [&](gui::Point handle, const char* text) {
        window->doubleClick(handle);
        window->type(text);
        window->drainEvents();
    };
    GenericPlugin::UndoHistory& history = plugin.getUndoHistory();
    // Asks the low pass for less than the high pass allows, so it stops at exactly the high pass
    // value.
    enter(right(), "1");
    const float held = lowPass.getValue();
    ASSERT_EQ(held, highPass.getValue());
    enter(right(), "2.5k");
    history.undo();
    ASSERT_EQ(history.getRedoCount(), 1);

    // Held back by the other handle to where it is.
    enter(right(), "1");
    EXPECT_EQ(history.getRedoCount(), 1);
    EXPECT_EQ(std::pair(highPass.getValue(), lowPass.getValue()), std::pair(held, held));

    history.redo();
    const int steps = undoSteps();
    // The redo has already brought back 2.5 kHz, so entering it again must not add a step.
    enter(right(), "2.5k");
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(shows("2.5 kHz"));
}

} // namespace
