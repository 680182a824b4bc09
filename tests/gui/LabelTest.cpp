#include "gui/widgets/Label.h"
#include "gui/widgets/Image.h"
#include "gui/widgets/ImageLabel.h"
#include "gui/widgets/Light.h"
#include "tests/gui/WindowFixture.h"
#include "tests/support/gui/ScopedImage.h"

namespace gui {
namespace {

using Key = TextEditor::FinishReason;

/// A heading, which cannot be edited, over two values.
class Readout : public MultiLabel {
public:
    explicit Readout(UserInterface& userInterface) : MultiLabel(userInterface, 3) {
        line(0).text = "Title";
        line(1).text = "one";
        line(2).text = "two";
    }

private:
    // Keeps Tab from ever stopping at the heading.
    bool canEditLine(int index) const override { return index > 0; }
};

class Labels : public WindowFixture {
protected:
    Labels() {
        label.setPosition({100, 50});
        logAs("ended", label.editingEndedEvent);
        // Runs while the editor still exists. Setting accepted to false here refuses the text and
        // keeps the editor open.
        on(label.textEnteredEvent, [this] {
            const std::string entered = label.textEditor()->text().text;
            label.textEditor()->accepted = entered != "bad";
            note(entered);
        });
    }

    Readout& label = root.add<Readout>();
};

TEST_F(Labels, SizeThemselvesAndPlaceTheirLines) {
    label.borderColor = red;
    label.backgroundColor = blue;
    label.lineSpacing = 2.0f;
    label.rightMargin = 4.0f;
    label.alignment = Alignment::right;
    EXPECT_EQ(label.localBounds(), (Rect{0, 0, 30 + 6 + 4, 36 + 4 + 6}));
    EXPECT_EQ(label.lineOrigin(1), (Point{15, 17}));
    EXPECT_EQ(label.lineAt({16, 18}), 1);
    EXPECT_EQ(label.lineAt({10, 18}), std::nullopt);
    // The label is at x = 100, so these are local 0, 10 and 18: border, background and text.
    for (const auto& [x, color] : {std::pair{100.0f, red}, {110.0f, blue}, {118.0f, black}})
        EXPECT_EQ(window.pixelAt({x, 72}), color) << x;

    // Dropping lines does not shrink the label. The one left is centred in the old height: (46 -
    // 12) / 2 = 17.
    label.verticalLayout = Layout::center;
    label.lineCount = 1;
    EXPECT_EQ(label.height(), 46);
    EXPECT_EQ(label.lineOrigin(0).y, 17);
}

TEST_F(Labels, EnterCommitsOnceUnlessTheTextIsRefused) {
    label.beginEditing(1);
    EXPECT_EQ(window.editBox.value().content, "one");
    EXPECT_EQ(label.textEditor()->rectangle.get(), (Rect{100, 62, 130, 74}));
    window.type("bad");
    window.drainEvents();
    EXPECT_TRUE(window.editBox.value().allSelected);

    // The second Enter arrives before the queue is drained, while the first commit is still
    // waiting to close the editor. It must not report the text again.
    window.type("good");
    window.type("good");
    window.drainEvents();
    EXPECT_EQ(takeLog(), "bad good ended");
    EXPECT_FALSE(window.editBox);
    // The editor was a child of the root during the edit; the label alone is left.
    EXPECT_EQ(root.children().size(), 1U);
}

TEST_F(Labels, EscapeCancelsAndAClickOutsideCommits) {
    label.beginEditing(1);
    // Cancelling skips textEnteredEvent but still reports the end.
    window.type("dropped", Key::escape);
    EXPECT_EQ(takeLog(), "ended");

    label.beginEditing(2);
    window.editBox.value().content = "kept";
    window.click({5, 5});
    EXPECT_EQ(takeLog(), "kept ended");
    EXPECT_EQ(label.editingLine(), std::nullopt);
}

TEST_F(Labels, TabWrapsAroundTheEditableLines) {
    label.beginEditing(2);
    window.type("new", Key::tab);
    window.drainEvents();
    EXPECT_EQ(window.editBox.value().content, "one");
    window.type("one", Key::shiftTab);
    EXPECT_EQ(label.editingLine(), 2);
    closeWindow();
    EXPECT_EQ(takeLog(), "new");
}

// The close queued by the first edit is delivered after the second has begun, so it has to
// recognize that its editor is gone.
TEST_F(Labels, APendingCloseSparesTheNextEdit) {
    label.beginEditing(1);
    window.type("first");
    label.beginEditing(2);
    window.drainEvents();
    EXPECT_EQ(label.editingLine(), 2);
}

class Pictures : public WindowFixture {
protected:
    standIn::ScopedImage strip{"Strip.png", 90, 20, [](int x, int) { return x < 32 ? red : x < 58 ? green : blue; }};
    standIn::ScopedImage holed{"Holed.png", 10, 10, [](int x, int) { return x < 5 ? red : Color{}; }};
};

TEST_F(Pictures, AnImageTakesItsBitmapsSizeAndShape) {
    auto& image = root.add<Image>();
    image.imageBitmap().loadResource("Strip.png");
    EXPECT_EQ(image.localBounds(), (Rect{0, 0, 90, 20}));
    EXPECT_TRUE(image.opaque);

    // In this mode a new bitmap leaves the size alone, so the width stays 90 although the bitmap
    // is 10 wide. Its transparent right half makes the image non-opaque and lets points fall
    // through.
    image.stretchMode = Image::StretchMode::topLeft;
    image.imageBitmap().loadResource("Holed.png");
    EXPECT_EQ(image.width(), 90);
    EXPECT_FALSE(image.opaque);
    EXPECT_TRUE(image.containsPoint({2, 2}));
    EXPECT_FALSE(image.containsPoint({7, 2}));
}

// The 90 wide strip is centred in 290, so it starts at 100. Its colours change at columns 32 and
// 58, hence at 132 and 158, and the outermost columns fill the rest, which also counts for hit
// tests.
TEST_F(Pictures, ACentredImageExtendsItsEdges) {
    auto& image = place<Image>(root, {0, 0, 290, 20});
    image.stretchMode = Image::StretchMode::centered;
    image.imageBitmap().loadResource("Strip.png");
    for (const auto& [x, color] :
         {std::pair{0.0f, red}, {131.0f, red}, {132.0f, green}, {158.0f, blue}, {289.0f, blue}})
        EXPECT_EQ(window.pixelAt({x, 10}), color) << x;
    EXPECT_TRUE(image.containsPoint({289, 10}));
}

TEST_F(Pictures, AnImageLabelGrowsWithItsTextUnlessItsOwnerSizesIt) {
    auto& label = root.add<ImageLabel>();
    label.backgroundBitmap().loadResource("Strip.png");
    // 180 units of text do not fit into two lines inside the 90 wide background, so they wrap into
    // three. The label grows to 46 high, and the probe at y = 35 hits the last line.
    label.labelText().text = std::string(30, 'x');
    EXPECT_EQ(label.localBounds(), (Rect{0, 0, 90, 3 * 12 + 10}));
    EXPECT_EQ(window.pixelAt({8, 35}), black);

    label.autoSize = false;
    label.setSize(300, 20);
    // Changing the scale must not bring back the automatic size. At 300 wide the text fits on one
    // line again.
    window.backing().setScale(2);
    EXPECT_EQ(label.localBounds(), (Rect{0, 0, 300, 20}));
    EXPECT_EQ(label.labelText().width(), 30 * 6);
}

TEST_F(Pictures, ALightStaysOnUntilAQuarterSecondAfterTheLastFlash) {
    auto& style = window.create<Light::Style>();
    style.offBitmap().loadResource("Holed.png");
    style.onBitmap().loadResource("Strip.png");
    auto& light = root.add<Light>(style);
    light.flash();
    window.advance(100);
    // The second flash restarts the 250 ms, so the light goes off at 350 ms and not at 250. At the
    // probed point the off image is transparent, and the window's grey shows.
    light.flash();
    window.advance(249);
    EXPECT_EQ(window.pixelAt({7, 2}), red);
    window.advance(1);
    EXPECT_EQ(window.pixelAt({7, 2}), windowGrey);
}

} // namespace
} // namespace gui
