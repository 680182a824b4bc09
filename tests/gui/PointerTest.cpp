/*
 * Sends mouse, wheel and touch input through the root control and checks which control receives
 * it, in which order, and that what was begun is also ended. A control sits inside a panel inside
 * the root, and its events are logged as words. Points given to the window are in window
 * coordinates, while frames and positions are relative to the parent.
 */
#include "tests/gui/WindowFixture.h"

namespace gui {
namespace {

class Scroller : public Control {
public:
    using Control::Control;

    bool mouseWheel(WheelPhase phase, Point /*point*/, Modifiers /*keys*/, Point steps, Point /*deltas*/) override {
        // Writes a whole wheel gesture as "(~)", so a missing or doubled begin or end is visible.
        phases += phase == WheelPhase::begin ? '(' : phase == WheelPhase::scroll ? '~' : ')';
        lastSteps = steps;
        // Begin and end are always accepted; just the scroll itself can be refused.
        return phase != WheelPhase::scroll || takesScrolls;
    }

    bool takesScrolls = true;
    std::string phases;
    Point lastSteps;
};

class Pointer : public WindowFixture {
protected:
    Pointer() {
        logAs("click", control.clickedEvent);
        logAs("double", control.doubleClickedEvent);
        logAs("right", control.rightClickedEvent);
        logAs("down", control.pressed);
        logAs("up", control.released);
    }

    // Given the frames below, the control covers 60 to 100 of the window both ways. The second
    // point is outside the panel as well.
    static constexpr Point inside{70, 70};
    static constexpr Point outside{250, 20};

    Control& panel = place(root, {50, 50, 200, 150});
    Control& control = place(panel, {10, 10, 50, 50});
};

TEST_F(Pointer, AClickNeedsThePressAndTheReleaseInside) {
    window.doubleClick(inside);
    // The second press reports "double" before its own "down", and its release is not another
    // click.
    EXPECT_EQ(takeLog(), "down up click double down up");
    EXPECT_EQ(root.focusedChild(), &panel);
    window.rightClick(inside);
    EXPECT_EQ(takeLog(), "down up right");
    // The control keeps the mouse during the drag, so it gets the release, but a release outside
    // is no click.
    window.drag(inside, outside - inside);
    EXPECT_EQ(takeLog(), "down up");
    EXPECT_EQ(root.captured(), nullptr);

    window.press(inside);
    root.cancelMode();
    // Cancelling twice must not send a second "up".
    root.cancelMode();
    EXPECT_EQ(takeLog(), "down up");
}

TEST_F(Pointer, InputPassesThroughWhatIsNotSolidEnough) {
    // Added after the control, so it lies on top of it. It stops input from an opacity of 241 on,
    // and lets everything through when disabled.
    Control& cover = place(panel, {0, 0, 100, 100});
    const auto reaches = [&] { return panel.childAt({20, 20}) == &control; };
    cover.opacity = 241;
    EXPECT_FALSE(reaches());
    cover.opacity = 240;
    EXPECT_TRUE(reaches());
    cover.opacity = 255;
    cover.enabled = false;
    EXPECT_TRUE(reaches());
}

TEST_F(Pointer, EveryPressEndsOnceOnItsOwnControl) {
    window.press(inside, modifier::none, MouseButton::right);
    window.release(outside, modifier::none, MouseButton::right);
    EXPECT_EQ(takeLog(), "down up");

    window.press(inside);
    // While the left button is held, a right click is swallowed whole.
    window.rightClick(inside);
    EXPECT_EQ(takeLog(), "down");
    // A press without a release in between first ends the old one, so the pairs stay balanced.
    // Shutdown then ends the new one.
    window.press(inside); // The first release got lost.
    root.shutdown();
    EXPECT_EQ(takeLog(), "up down up");
}

TEST_F(Pointer, HoverEntersOutsideInAndLeavesInsideOut) {
    logAs("+panel", panel.entered);
    logAs("-panel", panel.exited);
    logAs("+control", control.entered);
    logAs("-control", control.exited);
    window.move(inside);
    // Still over the panel but beyond the control, so the panel is neither left nor entered again.
    window.move({150, 100});
    EXPECT_EQ(takeLog(), "+panel +control -control");
    window.move(inside);
    root.windowMouseLeave();
    EXPECT_EQ(takeLog(), "+control -control -panel");
    window.move(inside);
    // Taking the hovered control out of its parent ends its own hover and leaves the panel's
    // alone.
    control.parent = nullptr;
    EXPECT_EQ(takeLog(), "+panel +control -control");
}

TEST_F(Pointer, AMovableControlStopsWhenItsGrabPointReachesTheEdge) {
    control.movable = true;
    window.drag(inside, {30, 5});
    EXPECT_EQ(control.position(), (Point{40, 15}));
    // The grab point is 10 from the control's left edge. It is held at the panel's edge, 0, so the
    // control stops at 0 - 10 = -10.
    window.drag(inside + Point{30, 5}, {-200, 0});
    EXPECT_EQ(control.position(), (Point{-10, 15}));
}

TEST_F(Pointer, AnyHandlerMayCloseTheWindow) {
    // A double click passes through each of these events, so one input can test them all.
    for (const auto event : {&Control::entered, &Control::pressed, &Control::released, &Control::clickedEvent,
                             &Control::doubleClickedEvent}) {
        auto doomed = std::make_unique<standIn::Window>(100.0f, 100.0f);
        Control& target = place<ValueControl>(place(doomed->rootControl(), {0, 0, 90, 90}), {0, 0, 50, 50});
        target.helpText = "Help";
        // The function destroys the window whose event is running it. It survives because the
        // fixture stores it, outside that window; the code that sent the event must touch nothing
        // of the window afterwards.
        on(target.*event, [&] { doomed.reset(); });
        doomed->doubleClick({10, 10});
        EXPECT_EQ(doomed, nullptr);
    }
}

TEST_F(Pointer, WheelTurnsFormOneGestureEvenBeforeAnyMove) {
    auto& scroller = place<Scroller>(panel, {50, 10, 100, 50});
    // One unit inside the scroller, whose left edge is at 100. The drifts lead to 99 and 97, over
    // the neighbouring control, yet the running gesture stays with the scroller.
    const Point edge{101, 70};
    for (const float drift : {0.0f, -2.0f, -4.0f}) {
        window.wheel(edge + Point{drift, 0}, 1);
        window.advance(100);
    }
    // The gesture ends 500 ms after the last turn; 100 of them have already passed.
    window.advance(399);
    EXPECT_EQ(scroller.phases, "(~~~");
    window.advance(1);
    EXPECT_EQ(std::exchange(scroller.phases, {}), "(~~~)");

    // Steps are reduced to their direction: 3 becomes 1 and -7 becomes -1.
    root.windowMouseWheel(edge, modifier::none, {3, -7}, {0, 25});
    EXPECT_EQ(scroller.lastSteps, (Point{1, -1}));
    // A real move onto another control ends the gesture at once, without the wait.
    window.move(edge - Point{5, 0});
    EXPECT_EQ(std::exchange(scroller.phases, {}), "(~)");
    EXPECT_EQ(root.hover()->hover(), &control);

    scroller.takesScrolls = false;
    // A refused scroll ends the gesture immediately, too.
    window.wheel(edge, 1);
    EXPECT_EQ(scroller.phases, "(~)");
}

TEST_F(Pointer, AnUnhandledWheelTurnDoesNotReachTheParent) {
    auto& scroller = place<Scroller>(root, {0, 0, 40, 40});
    // This plain child lies under the pointer and does not handle the wheel. The turn is lost
    // rather than passed on.
    place(scroller, {0, 0, 20, 20});
    window.wheel({10, 10}, 1);
    window.advance(600);
    EXPECT_EQ(scroller.phases, "");
}

TEST_F(Pointer, ATouchTapsOrHandsItsDragToAnAncestor) {
    const auto touchAt = [&](TouchEvent::Phase phase, Point point) { root.dispatchGesture({.phase = phase}, point); };
    control.touchFlags = touch::preferredTarget | touch::passesDrags;
    // Covers the touched point, but the control below is still chosen because it is a preferred
    // target.
    place(panel, {15, 15, 60, 60});
    touchAt(TouchEvent::Phase::begin, inside);
    touchAt(TouchEvent::Phase::end, inside);
    EXPECT_EQ(takeLog(), "down up click");

    panel.movable = true;
    touchAt(TouchEvent::Phase::begin, inside);
    // The drag ends the control's press without a click and moves the panel by the same 10.
    touchAt(TouchEvent::Phase::move, inside + Point{10, 0});
    touchAt(TouchEvent::Phase::end, inside + Point{10, 0});
    EXPECT_EQ(takeLog(), "down up");
    EXPECT_EQ(panel.position(), (Point{60, 50}));
    EXPECT_EQ(root.captured(), nullptr);
}

} // namespace
} // namespace gui
