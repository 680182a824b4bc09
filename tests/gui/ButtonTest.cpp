/*
 * Drives buttons with a simulated pointer, wheel and clock, then checks pixels, state and a log of
 * events. The fixtures build on each other: Buttons supplies images and a style, Selecting adds a
 * select button with three items, and Popups adds a button with a panel below it. In the log, "a("
 * and "a)" enclose a gesture and "a=1" is a change of value. takeLog hands over what has gathered
 * since the last call, so the order of the checks matters.
 */
#include "gui/widgets/Knob.h"
#include "gui/widgets/PopupButton.h"
#include "gui/widgets/SelectButton.h"
#include "gui/widgets/ToggleButton.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/gui/ScopedImage.h"

namespace gui {
namespace {

/// Red, green under the pointer and blue while pressed.
class Buttons : public WindowFixture {
protected:
    Buttons() { style.setImages("Normal.png", "Active.png", "Down.png"); }

    template <typename T>
    T& makeButton(float top = 0) {
        return place<T>(root, {0, top, 100, top + 20}, style);
    }

    static constexpr Point inside{3, 3};
    static constexpr Point outside{250, 10};

    // The last three columns are transparent. They keep their width when the image is widened to
    // 100, so x = 96 is still red and x = 98 is see-through.
    standIn::ScopedImage normal{"Normal.png", 30, 20, [](int x, int) { return x < 27 ? red : Color{}; }};
    standIn::ScopedImage active{"Active.png", 30, 20, green};
    standIn::ScopedImage down{"Down.png", 30, 20, blue};
    standIn::ScopedImage icon{"Icon.png", 10, 10, black};
    Button::Style& style = window.create<Button::Style>();
};

TEST_F(Buttons, ShowWhatThePointerDoes) {
    auto& button = makeButton<Button>();
    for (const auto& [buttonStyle, draggedOff] :
         {std::pair{Button::ButtonStyle::push, red}, {Button::ButtonStyle::handle, blue}}) {
        // The two styles differ only while the pointer is dragged off: a push button goes back to
        // red, a handle stays blue. The release happens inside again, which leaves the hover
        // colour.
        button.buttonStyle = buttonStyle;
        window.press(inside);
        EXPECT_EQ(window.pixelAt(inside), blue);
        window.move(outside);
        EXPECT_EQ(window.pixelAt(inside), draggedOff);
        window.release(inside);
        EXPECT_EQ(window.pixelAt(inside), green);
    }
    window.move(outside);
    EXPECT_EQ(window.pixelAt({96, 3}), red);

    // Without solidHit the image decides what can be hit, so the transparent columns no longer
    // belong to the button.
    button.solidHit = false;
    EXPECT_TRUE(button.containsPoint({96, 3}));
    EXPECT_FALSE(button.containsPoint({98, 3}));
}

TEST_F(Buttons, PlaceTheirLabelAndIcon) {
    auto& button = makeButton<Button>();
    // Scans one row from the left for the first black pixel. A result of 100 means that there is
    // none.
    const auto inkStart = [&] {
        float x = 0;
        while (x < 100 && window.pixelAt({x, 10}) != black)
            ++x;
        return x;
    };
    constexpr float blockInset = 1;
    button.labelPart().text = "abc";
    // Three characters of 6 take 18, and the margins are 6: left starts at 6, right at 100 - 6 -
    // 18 = 76, center at (100 - 18) / 2 = 41.
    for (const auto& [alignment, x] :
         {std::pair{Alignment::left, 6}, {Alignment::right, 76}, {Alignment::center, 41}}) {
        button.labelAlignment = alignment;
        EXPECT_EQ(inkStart(), x + blockInset);
    }
    button.labelPart().text = std::string(40, 'x');
    // The 88 between the margins hold 14 whole characters, 84 wide. Centered, they start at (100 -
    // 84) / 2 = 8.
    EXPECT_EQ(inkStart(), 8 + blockInset); // 14 characters fit between the margins

    button.labelPart().text = "";
    button.setIconImages("", "Icon.png");
    button.iconAlignment = Alignment::right;
    button.iconMargin = 5.0f;
    // The first image name is empty, so nothing is drawn until the button is down. Then the icon
    // starts at 100 - 5 - 10 = 85, and a press moves it by one.
    EXPECT_EQ(inkStart(), 100);
    button.down = true;
    EXPECT_EQ(inkStart(), 85);
    window.press(inside);
    EXPECT_EQ(inkStart(), 86);
}

TEST_F(Buttons, AMomentaryToggleLatchesOnlyAfterAShortPress) {
    auto& toggle = makeButton<ToggleButton>();
    toggle.holdMomentary = true;
    listenTo(toggle);
    // The rounds build on each other. Holding for 600 ms switches on and back off, and 300 ms
    // leaves the toggle on, so the last long press starts from on and logs just the change to 0.
    for (const auto& [heldMs, log] : {std::pair{600, "a( a=1 a=0 a)"}, {300, "a( a=1 a)"}, {600, "a( a=0 a)"}}) {
        window.press(inside);
        window.advance(heldMs);
        window.release(inside);
        EXPECT_EQ(takeLog(), log);
    }
}

TEST_F(Buttons, AToggleFollowsItsValueSilently) {
    auto& toggle = makeButton<ToggleButton>();
    listenTo(toggle);
    // The value is still 0, so making 0 the on value puts the toggle down at once. Neither
    // assignment is logged; the only gesture is the click's.
    toggle.onValue = 0;
    EXPECT_TRUE(toggle.down);
    toggle.value = 1;
    EXPECT_FALSE(toggle.down);
    window.click(toggle);
    EXPECT_EQ(takeLog(), "a( a=0 a)");
}

TEST_F(Buttons, ARadioGroupKeepsExactlyOneMemberDown) {
    auto& first = makeButton<ToggleButton>();
    auto& second = makeButton<Button>(30);
    auto& third = makeButton<Button>(60);
    // The first button holds the group's value, which is the position of the member that is down:
    // 0 for itself, then 1 and 2 in the order of adding.
    first.addButton(second);
    first.addButton(third);
    listenTo(first);
    const auto state = [&] { return std::tuple(first.down.get(), second.down.get(), third.down.get()); };

    window.click(third);
    // Clicking the member that is already down gives a gesture without a change, and it stays
    // down.
    window.click(third);
    EXPECT_EQ(state(), std::tuple(false, false, true));
    EXPECT_EQ(takeLog(), "a( a=2 a) a( a)");
    window.click(first);
    window.click(first);
    EXPECT_EQ(state(), std::tuple(true, false, false));
    first.value = 1;
    EXPECT_EQ(state(), std::tuple(false, true, false));
    EXPECT_EQ(takeLog(), "a( a=0 a) a( a)");

    // The second button follows the first one's opacity, while the third keeps the 10 that it was
    // given by itself.
    third.opacity = 10;
    first.opacity = 90;
    EXPECT_EQ(std::pair(second.opacity.get(), third.opacity.get()), std::pair(90, 10));
    // The remaining members must work without the button that led them. The log stays empty
    // because only that button was listened to.
    window.destroy(first);
    second.opacity = 255;
    window.click(second);
    EXPECT_EQ(takeLog(), "");
}

class Selecting : public Buttons {
protected:
    Selecting() {
        for (const char* text : {"Off", "2x", "4x"})
            select.addItem(text);
        select.maximum = 2;
        listenTo(select);
    }

    std::string label() const { return select.labelPart().text; }

    SelectButton& select = makeButton<SelectButton>();
};

TEST_F(Selecting, AMenuChoiceIsOneGestureAndOneClick) {
    logAs("click", select.clickedEvent);
    window.user.menuChoice = {"4x"};
    window.click(select);
    // The click event comes after the new value but before the gesture ends.
    EXPECT_EQ(takeLog(), "a( a=2 click a)");
    EXPECT_EQ(window.shown.menuAnchor, select.boundsInRoot());
    EXPECT_EQ(label(), "4x");
    EXPECT_TRUE(select.menu().itemAt(2).checked);
    EXPECT_FALSE(select.menu().itemAt(0).checked);

    select.mixed = true;
    select.labelPrefix = "Rate: ";
    EXPECT_EQ(label(), "Rate: (Multiple)");
    EXPECT_FALSE(select.menu().itemAt(2).checked);
    // The value is already 2, yet choosing it again is logged as a change, because a mixed button
    // does not count as showing that value.
    window.user.menuChoice = {"4x"};
    window.click(select);
    EXPECT_EQ(takeLog(), "a( a=2 click a)");
}

TEST_F(Selecting, HiddenAndMissingItemsAreSkipped) {
    select.menu().itemAt(1).visible = false;
    // The first notch goes from 0 past the hidden item to 2, the second finds no further item, and
    // the third goes back to 0. The pause afterwards ends the one gesture that holds them all.
    for (const float notches : {-1.0f, -1.0f, 1.0f})
        window.wheel(inside, notches);
    window.advance(500);
    EXPECT_EQ(takeLog(), "a( a=2 a=0 a)");

    // The item in use is hidden, and once the events are drained the label shows the only item
    // still visible.
    select.menu().itemAt(0).visible = false;
    window.drainEvents();
    EXPECT_EQ(label(), "4x");
    select.maximum = 9;
    select.value = 7;
    EXPECT_EQ(label(), "");
}

TEST_F(Selecting, TheLabelMovesToADisplayButtonWhileThatExists) {
    auto& display = makeButton<Button>(30);
    select.displayButton = &display;
    EXPECT_EQ(label(), "");
    EXPECT_EQ(display.labelPart().text.get(), "Off");
    // The select button must notice that the display button is gone and take its label back.
    window.destroy(display);
    EXPECT_EQ(label(), "Off");
}

TEST_F(Selecting, TheHostMayCloseTheEditorInsideTheMenu) {
    window.user.menuChoice = {"4x"};
    // The window closes while the click is still waiting for the menu. The gesture is ended all
    // the same, but the choice is dropped, so no a=2 appears.
    window.user.duringModalLoop = [&] { closeWindow(); };
    window.click(select);
    EXPECT_EQ(takeLog(), "a( a)");
}

class Popups : public Buttons {
protected:
    Popups() {
        button.popupBehavior = PopupButton::PopupBehavior::hover;
        button.setPopup(&panel);
    }

    Knob& addKnob() {
        auto& knobStyle = window.create<Knob::Style>();
        knobStyle.setImages("Down.png", "Icon.png", "", "Icon.png", "Icon.png", "Icon.png");
        auto& knob = panel.add<Knob>(knobStyle);
        listenTo(knob);
        button.setHotArea(0, &knob);
        return knob;
    }

    bool isOpen() const { return panel.opacity == fullOpacity; }

    PopupButton& button = makeButton<PopupButton>();
    Control& panel = place(root, {0, 20, 100, 100});
};

TEST_F(Popups, OpenAndCloseAfterThePointerHasRested) {
    // The popup opens at 150 ms, not at 149. Resting on the panel keeps it open, and leaving both
    // starts another 150 ms before it closes.
    window.move(inside);
    window.advance(149);
    EXPECT_FALSE(isOpen());
    window.advance(1);
    window.move({50, 50});
    window.advance(1000);
    window.move(outside);
    window.advance(149);
    EXPECT_TRUE(isOpen());
    window.advance(1);
    EXPECT_FALSE(isOpen());

    // Resting for 200 ms would be enough to open it, but not when a menu was shown only 100 ms
    // before the pointer came in. After 300 ms it opens again.
    for (const auto& [sinceMenuMs, opens] : {std::pair{100, false}, {300, true}}) {
        window.move(outside);
        window.createPopupMenu()->show({});
        window.advance(sinceMenuMs);
        window.move(inside);
        window.advance(200);
        EXPECT_EQ(isOpen(), opens);
    }
}

TEST_F(Popups, ClicksLatchThemAndTheLastHoldRestoresThem) {
    button.doubleClickEnabled = true;
    // The popup was closed before this first hold. Holds are counted, so releasing one of two
    // changes nothing, and releasing the last brings back the closed state despite the double
    // click between them.
    button.hold();
    window.doubleClick(inside);
    window.move(outside);
    window.advance(1000);
    EXPECT_TRUE(isOpen());
    button.hold();
    button.releaseHold();
    EXPECT_TRUE(isOpen());
    button.releaseHold();
    EXPECT_FALSE(isOpen());

    window.click(inside);
    EXPECT_TRUE(isOpen());
    button.enabled = false;
    EXPECT_FALSE(isOpen());
}

TEST_F(Popups, DragsAndWheelTurnsWorkTheHotAreasControl) {
    Knob& knob = addKnob();
    logAs("click", button.clickedEvent);
    // The drag starts on the button but turns the knob. The popup is open while it lasts and
    // closes on release, and no click is logged.
    window.press({50, 10});
    window.move({50, 5});
    window.move({50, -95});
    EXPECT_TRUE(isOpen());
    window.release({50, -95});
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(takeLog(), "a( a=2048 a)");

    // One notch adds 40 to 2048. The pause ends the wheel's gesture, so the Alt click, which sets
    // the knob to 0, is logged as its own.
    window.wheel(inside, 1);
    window.advance(500);
    window.click(inside, modifier::alt);
    EXPECT_EQ(takeLog(), "a( a=2088 a) a( a=0 a)");

    window.destroy(knob);
    window.destroy(panel);
    // With knob and panel gone, the wheel has nothing to turn and the same kind of drag counts as
    // a plain click.
    window.wheel(inside, 1);
    window.drag(inside, {20, 0});
    EXPECT_EQ(takeLog(), "click");
}

} // namespace
} // namespace gui
