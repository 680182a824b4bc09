/*
 * Drives value controls and knobs with gestures or pointer input and compares a compact log, or
 * rendered pixels, with worked-out results. The first fixture calls changeValue() on two bare
 * controls, so its numbers are plain steps; the second sends presses, moves and wheel turns
 * through the window to a knob drawn from solid-colour images. takeLog() empties the log, so an
 * expectation covers what happened since the previous one, while a control's value carries over
 * between the blocks of a test.
 */
#include "gui/widgets/Knob.h"
#include "gui/animation/Animator.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/gui/ScopedImage.h"

#include <cmath>
#include <limits>

namespace gui {
namespace {

class Values : public WindowFixture {
protected:
    Values() {
        listenTo(a, 'a');
        listenTo(b, 'b');
        a.maximum = 100;
        b.maximum = 100;
    }

    // Sends one whole gesture to a. The modifiers stay set on a afterwards, until the next call
    // replaces them.
    void dragA(std::initializer_list<int> moves, Modifiers keys = modifier::none) {
        a.setModifiers(keys);
        a.changeValue(ChangePhase::begin);
        for (const int steps : moves)
            a.changeValue(ChangePhase::move, steps);
        a.changeValue(ChangePhase::end);
    }

    ValueControl& a = root.add<ValueControl>();
    ValueControl& b = root.add<ValueControl>();
};

// On a range of 0 to 100, 0.506 gives 50.6 and rounds to 51. Out-of-range input is clamped, and
// NaN must land on a valid value too, here the maximum.
TEST_F(Values, StayInsideAnOrderedRange) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const auto& [normalized, value] :
         {std::pair{0.5f, 50}, {0.506f, 51}, {-3.0f, 0}, {infinity, 100}, {std::nanf(""), 100}}) {
        a.setNormalizedValue(normalized);
        EXPECT_EQ(a.value, value) << normalized;
    }
    // A limit that meets or crosses the other pushes it one step away, so the range never becomes
    // empty: maximum 0 moves the minimum to -1, and minimum 7 moves the maximum to 8. The value is
    // clamped along with it.
    a.maximum = 0;
    EXPECT_EQ(std::pair(a.minimum.get(), a.value.get()), std::pair(-1, 0));
    a.minimum = 7;
    EXPECT_EQ(std::pair(a.maximum.get(), a.value.get()), std::pair(8, 7));
    // Assignments outside a gesture do not reach the listener.
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Values, ADragPastTheEndPilesUpOnlyWhileSomethingLinkedCanFollow) {
    a.value = 90;
    // With nothing linked, the overshoot is dropped: 90 + 60 stops at 100, the second 60 changes
    // nothing and is not logged, and -30 gives 70 at once.
    dragA({60, 60, -30});
    EXPECT_EQ(takeLog(), "a( a=100 a=70 a)");
    // The step of 60 from 70 is now cut to the linked reach of 50, not to the 30 that a has left.
    // The hidden position becomes 120 while 100 is shown, so -30 leads to 90.
    linkedReach = 50;
    dragA({60, -30});
    EXPECT_EQ(takeLog(), "a( a=100 a=90 a)");
}

TEST_F(Values, AGestureOverridesOutsideChangesAndEndsWithItsControl) {
    a.changeValue(ChangePhase::begin);
    a.changeValue(ChangePhase::move, 10);
    // While the gesture runs, this assignment is ignored. Destroying the control must still close
    // the gesture, or the listener would wait for its end.
    a.value = 77;
    EXPECT_EQ(a.value, 10);
    window.destroy(a);
    EXPECT_EQ(takeLog(), "a( a=10 a)");
}

TEST_F(Values, AGroupMovesWithShift) {
    ValueControl::ValueGroup& group = ValueControl::linkControls(a, b);
    b.value = 50;
    dragA({10});
    EXPECT_EQ(takeLog(), "a( a=10 a)");
    // The partner's gesture is nested inside that of a, and both move by the same share of their
    // ranges.
    dragA({10}, modifier::shift);
    EXPECT_EQ(takeLog(), "a( b( a=20 b=60 b) a)");
    group.opposite = true;
    // The first 500 is cut to the 80 steps a has left, which puts b at 60 - 80 = -20, shown as 0.
    // After -10 it is at -10, still shown as 0, so b logs nothing more.
    dragA({500, 500, -10}, modifier::shift);
    EXPECT_EQ(takeLog(), "a( b( a=100 b=0 a=90 b) a)");

    group.opposite = false;
    // Group moves are made in normalized units: a moves by 0.25, and b turns that into the
    // position sqrt(0.25) = 0.5, which is 50.
    b.toNormalized = [](float position) { return position * position; };
    b.fromNormalized = [](float normalized) { return std::sqrt(normalized); };
    a.value = 0;
    dragA({25}, modifier::shift);
    EXPECT_EQ(b.value, 50);

    // A group of one is no group, so a must forget it when its last partner goes.
    window.destroy(b);
    EXPECT_EQ(a.valueGroup(), nullptr);
}

// Shift is read at each move, so b joins and leaves in the middle of the drag. The log has no
// final "a)" because the gesture is left open.
TEST_F(Values, ReleasingShiftEndsTheGroupsGestureAtOnce) {
    ValueControl::linkControls(a, b);
    a.changeValue(ChangePhase::begin);
    for (const Modifiers keys : {modifier::shift, modifier::none}) {
        a.setModifiers(keys);
        a.changeValue(ChangePhase::move, 5);
    }
    EXPECT_EQ(takeLog(), "a( b( a=5 b=5 b) a=10");
}

/// 40 by 40 at (100, 100), with a pointer that is red, or green while it is dragged.
class Knobs : public WindowFixture {
protected:
    // Six pixels wide and twelve high at the top centre, transparent elsewhere. At a turn of zero
    // it points straight up.
    static std::function<Color(int, int)> pointerImage(Color color) {
        return [color](int x, int y) { return x >= 17 && x < 23 && y < 12 ? color : Color{}; };
    }

    Knob& makeKnob(const std::string& back, const std::string& activeBack) {
        auto& style = window.create<Knob::Style>();
        style.setImages(back, "Pointer.png", activeBack, "Pointer.png", "Pointer.png", "Dragged.png");
        Knob& made = place<Knob>(root, {100, 100, 140, 140}, style);
        listenTo(made);
        return made;
    }

    static constexpr Point center{120, 120};

    // The images come before the knob because members are initialized in order and makeKnob()
    // refers to them by name.
    standIn::ScopedImage backImage{"Back.png", 40, 40, black};
    standIn::ScopedImage activeImage{"Active.png", 40, 40, blue};
    standIn::ScopedImage pointer{"Pointer.png", 40, 40, pointerImage(red)};
    standIn::ScopedImage dragged{"Dragged.png", 40, 40, pointerImage(green)};
    Knob& knob = makeKnob("Back.png", "Active.png");
};

// Angles run clockwise from the top and are passed as fractions of a turn. The default 300 degrees
// start at 210, so 1024 of 4096 is 210 + 75 = 285, and 3072 is 210 + 225 - 360 = 75.
TEST_F(Knobs, MapValuesToAnglesAndBack) {
    for (const auto& [value, degrees] : {std::pair{0, 210}, {1024, 285}, {3072, 75}, {4096, 150}}) {
        EXPECT_NEAR(knob.positionForValue(value) * 360, degrees, 0.001);
        EXPECT_EQ(knob.valueAtPosition(static_cast<float>(degrees) / 360), value);
    }
    knob.angleRange = 90.5f;
    knob.rotation = -500.0f;
    EXPECT_NEAR(knob.valueTurn() * 360, 316, 0.001);
}

TEST_F(Knobs, DrawThePointerAtTheValueAtEveryScale) {
    // With 180 degrees the maximum points right and the middle, 2048, points up. A probe 14 away
    // from the centre hits the pointer, which covers distances of about 8 to 20.
    knob.angleRange = 180.0f;
    knob.defaultValue = 2048;
    knob.showDefaultWhenDisabled = true;
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        window.backing().setScale(scale);
        knob.value = 4096;
        EXPECT_EQ(window.pixelAt(center + Point{14, 0}), red) << scale;
        knob.enabled = false;
        EXPECT_EQ(window.pixelAt(center + Point{14, 0}), black);
        EXPECT_EQ(window.pixelAt(center - Point{0, 14}), red);
        knob.enabled = true;
    }
    window.press(center);
    EXPECT_EQ(window.pixelAt(center + Point{14, 0}), green);
}

// The background goes from black to blue, so the blue channel shows the progress. Half is reached
// after 50 ms on the way in, but after 150 ms on the way out. At 20 frames per second a frame
// takes 50 ms, so the probes fall on ticks.
TEST_F(Knobs, TheHighlightFadesInFasterThanOut) {
    Animator animator(window);
    animator.framesPerSecond = 20;
    animator.running = true;
    knob.animator = &animator;
    window.move(center);
    window.advance(50);
    EXPECT_NEAR(window.pixelAt(center).blue, 127, 2);
    window.advance(50);
    EXPECT_EQ(window.pixelAt(center), blue);
    window.move({0, 0});
    window.advance(150);
    EXPECT_NEAR(window.pixelAt(center).blue, 127, 2);
}

TEST_F(Knobs, FollowAVerticalDrag) {
    struct Case {
        float rise;
        Modifiers keys;
        int afterMs;
        const char* log;
    };
    // The full range of 4096 takes 200 units, or 20.48 steps per unit: 10 units give 204, and a
    // tenth of that with control held. The slow case is 6 * 20.48 * 0.19 = 23.3, cut to 23.
    for (const Case& c : {Case{200, modifier::none, 0, "a( a=4096 a)"},
                          {10, modifier::none, 0, "a( a=204 a)"},
                          {10, modifier::control, 0, "a( a=20 a)"},
                          {3, modifier::none, 0, "a( a)"},           // might still be a double click
                          {6, modifier::none, 600, "a( a=23 a)"}}) { // slow: 19 % of the distance
        knob.value = 0;
        window.press(center, c.keys);
        window.advance(c.afterMs);
        window.release(center - Point{0, c.rise}, c.keys);
        EXPECT_EQ(takeLog(), c.log);
    }
    knob.defaultValue = 1000;
    window.click(center, modifier::alt);
    EXPECT_EQ(takeLog(), "a( a=1000 a)");
}

TEST_F(Knobs, TheHandleTurnsAroundTheCentreButNotAcrossTheGap) {
    // With 300 steps over 300 degrees, a step is a degree, counted from 210. Value 150 points up,
    // so the press lands on the handle.
    knob.maximum = 300;
    knob.value = 150;
    window.press(center + Point{0, -15});
    // Right is 90 degrees, or 240. Almost straight down lies in the gap and sticks to the near
    // end, 300. The lower left would be 15 but lies across the gap, so nothing is logged; the
    // lower right is 135 degrees, or 285.
    for (const Point offset : {Point{50, 0}, {1, 50}, {-50, 50}, {50, 50}})
        window.move(center + offset);
    EXPECT_EQ(takeLog(), "a( a=240 a=300 a=285");
}

TEST_F(Knobs, ARingJumpsToAClickInsideOneGesture) {
    // Both knobs have the same frame and log under the same letter, so the first one must be out
    // of the way.
    knob.visible = false;
    Knob& ring = makeKnob("", "");
    ring.maximum = 300;
    window.click(center + Point{15, 0});
    EXPECT_EQ(takeLog(), "a( a=240 a)");
    window.click(center + Point{-15, 0}, modifier::alt);
    EXPECT_EQ(takeLog(), "a( a=0 a)");
    // Inside the square frame, but about 27 from the centre and so outside the circle of radius
    // 20.
    window.click(center + Point{19, 19});
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Knobs, TheWheelMovesAShareOfTheRangeOrWholeSteps) {
    // A notch is 1 % of the range, 40.96 steps, and the fraction is carried over: 40, then 81 with
    // 0.92 left. With control it is a tenth, and 0.92 - 4.096 = -3.176 takes off 3 steps, which
    // gives 78.
    window.wheel(center, 1);
    window.wheel(center, 1);
    window.wheel(center, -1, modifier::control);
    window.advance(500);
    EXPECT_EQ(takeLog(), "a( a=40 a=81 a=78 a)");

    // Here 1 % would be less than a step. The first part of a notch moves a whole step at once,
    // the next part adds none, and a reversal steps back immediately.
    knob.maximum = 8;
    knob.value = 4;
    for (const float notches : {0.1f, 0.1f, -0.1f})
        window.wheel(center, notches);
    EXPECT_EQ(takeLog(), "a( a=5 a=4");
}

TEST_F(Knobs, GesturesStayBalancedWhenInputOverlaps) {
    window.press(center, modifier::none, MouseButton::right);
    window.release({0, 0}, modifier::none, MouseButton::right);
    EXPECT_EQ(takeLog(), "a( a)");

    // The press closes the wheel's gesture before it opens its own. Until the button is up, the
    // right click and the wheel change nothing, so the move counts from 40: 100 * 20.48 = 2048
    // gives 2088. Closing the window ends the drag.
    window.wheel(center, 1);
    window.press(center);
    window.rightClick(center);
    window.wheel(center, 1);
    window.advance(600);
    window.move(center - Point{0, 100});
    closeWindow();
    EXPECT_EQ(takeLog(), "a( a=40 a) a( a=2088 a)");
}

} // namespace
} // namespace gui
