/*
 * Checks how controls are placed, owned, redrawn and laid out inside a window. Controls are built
 * under root, changed, and then judged by their frames, by the area marked as dirty or by the
 * pixels of a repaint. SafePointer shows whether a control still exists after something else was
 * destroyed. The tests at the end cover the bar, which lays out its children in a row.
 */
#include "gui/animation/Animator.h"
#include "gui/controls/ControlBar.h"
#include "gui/controls/Dialog.h"
#include "gui/controls/FlexibleControl.h"
#include "gui/controls/Overlay.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/gui/ScopedImage.h"

namespace gui {
namespace {

class Swatch : public Control {
public:
    // Opaque promises that paint fills the whole area, which lets a parent leave out what lies
    // beneath.
    Swatch(UserInterface& userInterface, Color fillColor) : Control(userInterface), color(fillColor) { opaque = true; }

    void paint(Canvas& canvas) override {
        // Keeps the clip of the latest paint, so that a test can see how much had to be drawn.
        lastClip = canvas.clip;
        canvas.fillRect(localBounds(), color);
    }

    Color color;
    Rect lastClip;
};

using ControlTree = WindowFixture;

TEST_F(ControlTree, ChildrenFollowTheirAnchors) {
    struct Case {
        int anchors;
        Rect frame;
    };
    // The panel grows by 40 and 10. Anchored on all sides, the child grows as much; on the right,
    // it moves by 40; without anchors it moves by half, 20 and 5; at the left and top it stays.
    for (const auto& [anchors, frame] : {Case{anchor::all, {10, 10, 130, 50}},
                                         {anchor::right | anchor::top, {50, 10, 130, 40}},
                                         {anchor::none, {30, 15, 110, 45}},
                                         {anchor::left | anchor::top, {10, 10, 90, 40}}}) {
        Control& panel = place(root, {0, 0, 100, 50});
        Control& child = place(panel, {10, 10, 90, 40});
        child.anchors = anchors;
        panel.setSize(140, 60);
        EXPECT_EQ(child.frame.get(), frame) << anchors;
    }
}

TEST_F(ControlTree, ReparentingMovesAControlBetweenLists) {
    Control& first = place(root, {10, 10, 110, 110});
    Control& second = place(root, {120, 20, 200, 100});
    Control& child = place(first, {5, 5, 15, 15});
    // The frame is relative to the parent and does not change, so the child lands at 120 + 5 and
    // 20 + 5.
    child.parent = &second;
    EXPECT_TRUE(first.children().empty());
    EXPECT_EQ(child.boundsInRoot(), (Rect{125, 25, 135, 35}));

    // The child is not directly under root, so this leaves root's list alone. The next call moves
    // first to the end, which is the front.
    root.bringToFront(child);
    root.bringToFront(first);
    EXPECT_EQ(root.children(), (std::vector{&second, &first}));

    EXPECT_TRUE(child.isShowing());
    second.opacity = 0;
    EXPECT_FALSE(child.isShowing());
    second.opacity = 1;
    // The second panel is 80 wide, so at x = 80 the child lies wholly outside it and no longer
    // shows.
    child.setX(80);
    EXPECT_FALSE(child.isShowing());
}

TEST_F(ControlTree, OnlyWhatTheWindowOwnsIsDestroyedWithADialog) {
    Control& panel = place(root, {0, 0, 10, 10});
    // Destroying an ordinary panel only detaches its child, which lives on without a parent.
    const SafePointer orphan(&panel.add<Control>());
    window.destroy(panel);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->parent.get(), nullptr);

    auto& dialog = window.create<Dialog>();
    root.setSize(400, 250);
    EXPECT_EQ(dialog.frame.get(), root.localBounds());
    const SafePointer grandchild(&dialog.add<Control>().add<Control>());
    // Lives on the stack, so the dialog may detach it but must not destroy it, unlike the controls
    // that were added through the dialog.
    Control borrowed(window);
    borrowed.parent = &dialog;
    window.destroy(dialog);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(borrowed.parent.get(), nullptr);
    EXPECT_TRUE(root.children().empty());
}

TEST_F(ControlTree, ClosingTheWindowFiresNoEvents) {
    auto& bar = place<ControlBar>(root, {0, 0, 100, 20});
    Control& child = place(bar, {0, 0, 100, 20});
    // Puts the pointer over the child, so that tearing it down would be an occasion for an exit
    // event.
    window.move({5, 5});
    logAs("exit", child.exited);
    logAs("layout", bar.layoutChanged);
    closeWindow();
    EXPECT_EQ(takeLog(), "");
}

TEST_F(ControlTree, DirtyAreasArriveClippedInRootCoordinates) {
    Control& panel = place(root, {100, 50, 200, 150});
    Control& child = place(panel, {10, 10, 30, 30});
    // Clears what placing the controls has marked, so that the next result comes from the child
    // alone.
    root.takeDirtyRect();

    // The child is 20 by 20 and starts at 110, 60 in root. The area is cut to 15 to 20 on both
    // axes, then moved by that origin.
    child.invalidate({15, 15, 99, 99});
    EXPECT_EQ(root.takeDirtyRect(), (Rect{125, 75, 130, 80}));
    // Old and new place are joined, from 110, 60 to 160, 160, and the panel's lower edge cuts that
    // to 150.
    child.setPosition({40, 90});
    EXPECT_EQ(root.takeDirtyRect(), (Rect{110, 60, 160, 150}));
    child.visible = false;
    EXPECT_EQ(root.takeDirtyRect(), (Rect{140, 140, 160, 150}));
    child.invalidate();
    EXPECT_TRUE(root.dirtyRect().isEmpty());
}

TEST_F(ControlTree, OpaqueChildrenSpareTheirParentUnlessItFades) {
    auto& panel = place<Swatch>(root, {0, 0, 100, 100}, red);
    auto& band = place<Swatch>(panel, {0, 0, 100, 40}, blue);
    EXPECT_EQ(window.pixelAt({50, 20}), blue);
    // The blue band covers the top 40 rows, so the panel is asked to paint only the rest.
    EXPECT_EQ(panel.lastClip, (Rect{0, 40, 100, 100}));

    band.setY(60);
    EXPECT_EQ(window.pixelAt({50, 20}), red);
    EXPECT_EQ(window.pixelAt({50, 80}), blue);

    // A fading panel is painted in full, even below opaque children. Red has no green in it, so
    // the 96 is the half of the window's grey that shines through.
    panel.opacity = 128;
    EXPECT_NEAR(window.pixelAt({50, 20}).green, 96, 1);
    EXPECT_EQ(panel.lastClip, panel.localBounds());
    EXPECT_EQ(window.pixelAt({150, 20}), windowGrey);
}

TEST_F(ControlTree, AWiderWindowRepeatsTheBackgroundsRightHandPart) {
    const standIn::ScopedImage image("Back.png", 200, 150, [](int x, int) {
        return x < 100 ? red : x < 190 ? green : blue;
    });
    window.setBackgroundImage("Back.png");
    // The image is 200 wide and its right half is repeated: x = 200 shows column 100, 289 shows
    // 189 and 290 shows 190. It is not repeated downwards.
    for (const auto& [x, color] : {std::pair{99, red}, {199, blue}, {200, green}, {289, green}, {290, blue}})
        EXPECT_EQ(window.pixelAt({static_cast<float>(x), 10}), color) << x;
    EXPECT_EQ(window.pixelAt({10, 170}), windowGrey);
}

TEST_F(ControlTree, AnOverlayRedrawsItsControlsAboveTheDimming) {
    Control& panel = place(root, {100, 50, 200, 150});
    auto& knob = place<Swatch>(panel, {0, 0, 40, 40}, red);
    auto& label = place<Swatch>(panel, {5, 30, 35, 38}, green);
    place<Swatch>(panel, {50, 0, 90, 40}, red);
    auto& overlay = window.create<Overlay>();
    overlay.addControl(knob);
    overlay.addControl(label);
    overlay.show();

    EXPECT_EQ(window.pixelAt({110, 60}), red);
    // This swatch was not added to the overlay, so it is dimmed to half of 255 and cannot be found
    // by controlAt.
    EXPECT_NEAR(window.pixelAt({160, 60}).red, 127, 1);
    EXPECT_EQ(overlay.controlAnchor(0), (Point{120, 81}));
    // The point lies in both controls, and the one added later wins. Once the label is destroyed,
    // the knob beneath is found.
    EXPECT_EQ(overlay.controlAt({110, 82}), 1);
    EXPECT_EQ(overlay.controlAt({160, 60}), std::nullopt);

    window.destroy(label);
    EXPECT_EQ(overlay.controlAt({110, 82}), 0);
    EXPECT_EQ(window.pixelAt({110, 82}), red);
}

TEST_F(ControlTree, AClosedOverlayGoesAtTheTickAfterItsFade) {
    Animator animator(window);
    animator.running = true;
    for (Animator* fader : {&animator, static_cast<Animator*>(nullptr)}) {
        const SafePointer overlay(&window.create<Overlay>());
        overlay->animator = fader;
        overlay->show();
        window.advance(200);
        EXPECT_EQ(overlay->opacity, 255);
        overlay->close();
        // Closing does not destroy the overlay at once, even without an animator. Without one it
        // is gone within 100 ms; with one it lasts until the fade is over.
        ASSERT_TRUE(overlay);
        window.advance(100);
        EXPECT_EQ(static_cast<bool>(overlay), fader != nullptr);
        window.advance(150);
        EXPECT_FALSE(overlay);
    }
}

using Bar = WindowFixture;

TEST_F(Bar, FlexibleChildrenShareWholePixelsByWeightWithinTheirLimits) {
    struct Case {
        float scale, free, secondWeight, firstMaximum, firstWidth;
    };
    // Equal weights would give 50, but the maximum holds the first at 40. With 1 to 2, a third of
    // 100 becomes 33; at scale 2, a third of 101 becomes 33.5, a whole 67 device pixels. A maximum
    // of 0 sets no limit.
    for (const Case& c : {Case{1, 100, 1, 40, 40}, {1, 100, 2, 0, 33}, {2, 101, 2, 0, 33.5f}}) {
        window.backing().setScale(c.scale);
        auto& bar = place<ControlBar>(root, {0, 0, 50 + c.free, 24});
        auto& first = bar.add<FlexibleControl>();
        Control& fixed = place(bar, {0, 0, 50, 16});
        auto& second = bar.add<FlexibleControl>();
        first.maxWidth = c.firstMaximum;
        second.flexWeight = c.secondWeight;

        bar.setSize(500, 24); // Shares must not add up from one layout to the next.
        bar.setSize(50 + c.free, 24);
        EXPECT_EQ(fixed.position(), (Point{c.firstWidth, 4}));
        EXPECT_EQ(second.width(), c.free - c.firstWidth);
    }
}

TEST_F(Bar, AlignsItsRowOrTakesItsSize) {
    auto& bar = place<ControlBar>(root, {0, 0, 100, 24});
    logAs("layout", bar.layoutChanged);
    {
        // While the lock lives, the changes are gathered, so filling the bar logs a single layout.
        // The later change of opacity adds none.
        const UpdatedObject::Lock filling(bar);
        bar.margin = 4.0f;
        bar.spacing = 2.0f;
        place(bar, {0, 0, 10, 16});
        place(bar, {0, 0, 20, 20});
    }
    Control& first = *bar.children()[0];
    Control& second = *bar.children()[1];
    first.opacity = 100;
    EXPECT_EQ(takeLog(), "layout");
    // Both children and the gap take 32, so the row starts at (100 - 32) / 2 = 34 and the second
    // child at 34 + 10 + 2 = 46.
    EXPECT_EQ(second.frame.get(), (Rect{46, 2, 66, 22}));

    bar.alignment = Alignment::right;
    EXPECT_EQ(second.position().x, 76);
    // The width becomes 4 + 10 + 2 + 20 + 4 = 40, and the height that of the tallest child.
    bar.sizeToContent = true;
    EXPECT_EQ(bar.localBounds(), (Rect{0, 0, 40, 20}));
    // The hidden child gives up its width but not the gap after it, so the second one starts at 4
    // + 2 = 6.
    first.visible = false;
    EXPECT_EQ(second.position(), (Point{6, 0}));
}

} // namespace
} // namespace gui
