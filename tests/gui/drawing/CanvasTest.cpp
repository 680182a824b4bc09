/*
 * Checks how rectangles combine and how a Canvas turns drawing calls into pixels. The drawing
 * tests take the canvas of a TestBitmap, set its origin, clip or opacity, draw, and compare single
 * rows with literal values or with the dots and hashes of inkOf. Origin, clip and opacity persist
 * from call to call, so the order of calls within a test matters.
 */
#include "tests/gui/drawing/TestBitmap.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

using Values = std::vector<int>;

// Marks a pixel with any alpha above 0 as ink, so it shows shape but not strength.
std::string inkOf(const TestBitmap& bitmap, int y) {
    std::string picture;
    for (const int alpha : bitmap.rowOf(y, &Color::alpha))
        picture += alpha == 0 ? '.' : '#';
    return picture;
}

// A union may only claim ground that is really covered, so it can come out smaller than one of its
// inputs, and disjoint rectangles give an empty one. Subtraction errs the other way: taking (2, 2,
// 8, 6) out of the middle leaves a hole no rectangle can describe, so the whole is kept.
TEST(Rect, KeepsOnlyWhatIsKnownToBeCovered) {
    struct Case {
        Rect a, b, covered, remainder;
    };
    for (const auto& [a, b, covered, remainder] : {
             Case{{0, 0, 50, 100}, {50, 0, 100, 40}, {0, 0, 100, 40}, {0, 0, 50, 100}},
             {{0, 0, 10, 10}, {20, 0, 30, 10}, {}, {0, 0, 10, 10}},
             {{0, 0, 10, 10}, {-5, 0, 4, 10}, {-5, 0, 10, 10}, {4, 0, 10, 10}},
             {{0, 0, 10, 10}, {0, 6, 10, 30}, {0, 0, 10, 30}, {0, 0, 10, 6}},
             {{0, 0, 10, 10}, {2, 2, 8, 6}, {2, 0, 8, 10}, {0, 0, 10, 10}},
         }) {
        Rect united = a, reduced = a;
        united.uniteOpaque(b);
        reduced.subtract(b);
        EXPECT_EQ(united, covered);
        EXPECT_EQ(reduced, remainder);
    }
}

TEST(Rect, APropertyIgnoresAThousandthOfAUnit) {
    Property<Rect> frame{{0, 0, 10, 10}};
    // Both edges are off by 0.0005, below the threshold, so the old value stays; 0.002 further
    // down is enough to replace it.
    frame = {0.0005f, 0, 10, 10.0005f};
    EXPECT_EQ(frame.get(), (Rect{0, 0, 10, 10}));
    frame = {0, 0, 10, 10.002f};
    EXPECT_EQ(frame.get().bottom, 10.002f);
}

TEST(Canvas, ClippingMovesTheSourceWithTheDestination) {
    DeviceBacking backing;
    TestBitmap source(backing, 6, 1), target(backing, 8, 1, white);
    source.numberPixels();
    Canvas& canvas = target.canvas();
    {
        const Canvas::SavedState saved(canvas);
        // Set before the origin moves, the clip stays over columns 3 to 5. The image starts at
        // column 1, so column 3 shows its pixel 2.
        canvas.clip = {3, 0, 6, 1};
        canvas.moveOrigin({1, 0});
        canvas.drawBitmapAt(source, {});
    }
    EXPECT_EQ(target.rowOf(0, &Color::red), (Values{255, 255, 255, 2, 3, 4, 255, 255}));
    EXPECT_EQ(target.reported, (PixelRect{3, 0, 6, 1}));

    // The saved state has been restored, so origin and clip are back. Source x is destination x +
    // 4; columns 0 and 1 get pixels 4 and 5, and the rest has no source and is left alone.
    canvas.drawBitmap(source, {-100, -100, 100, 100}, {-96, -100});
    EXPECT_EQ(target.rowOf(0, &Color::red), (Values{4, 5, 255, 2, 3, 4, 255, 255}));
}

TEST(Canvas, DrawsFromAWholePixel) {
    DeviceBacking backing;
    backing.setScale(2.0f);
    TestBitmap target(backing, 4, 1);
    Canvas& canvas = target.canvas();
    canvas.moveOrigin({1.3f, 0});
    // 1.3 units are 2.6 pixels, which round to 3, or 1.5 units.
    EXPECT_EQ(canvas.snappedOrigin(), (Point{1.5f, 0}));
    canvas.fillRect({0, 0, 1, 1}, red);
    EXPECT_EQ(inkOf(target, 0), "...##...");
}

TEST(Canvas, MultipliesOpacitiesAndMasks) {
    DeviceBacking backing;
    const TestBitmap source(backing, 4, 1, white), mask(backing, 1, 1, {9, 9, 9, 128});
    TestBitmap target(backing, 4, 1, black);
    Canvas& canvas = target.canvas();
    canvas.opacity = 200;
    canvas.fillRect({0, 0, 1, 1}, {255, 0, 0, 51});
    canvas.drawBitmap(source, {1, 0, 2, 1}, {}, 102);
    canvas.drawMaskedBitmap(source, {2, 0, 4, 1}, {}, mask, {});
    // Each factor scales the canvas opacity of 200: 51 gives 40, 102 gives 80 and the mask's alpha
    // of 128 gives 100. The mask is one pixel wide, so the last column stays black.
    EXPECT_EQ(target.rowOf(0, &Color::red), (Values{40, 80, 100, 0}));
}

TEST(Canvas, OutlinesAndDashes) {
    DeviceBacking backing;
    TestBitmap target(backing, 12, 8);
    Canvas& canvas = target.canvas();
    canvas.drawRect({1, 1, 4, 2}, {0, 0, 0, 100}, 1);
    // The outline lies outside the rectangle, and the corners are painted once: a second pass
    // would raise their alpha above 100.
    EXPECT_EQ(target.rowOf(0, &Color::alpha), (Values{100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(inkOf(target, 1), "#...#.......");
    EXPECT_EQ(inkOf(target, 2), "#####.......");

    canvas.moveOrigin({5, 3});
    // A negative length runs left from the origin at column 5 and includes both end pixels,
    // columns 1 to 5.
    canvas.drawHorizontalLine(-4, red, 1);
    EXPECT_EQ(inkOf(target, 3), ".#####......");
    canvas.moveOrigin({-5, 1});
    // A dash of 2 paints two pixels and skips two. Origin moves add up, so this line starts at (0,
    // 4).
    canvas.drawHorizontalLine(7, red, 1, 2);
    EXPECT_EQ(inkOf(target, 4), "##..##......");
    canvas.moveOrigin({10, 1});
    canvas.drawVerticalLine(3, red, 2, -1);
    EXPECT_EQ(inkOf(target, 5) + inkOf(target, 6), "..........##............");
}

TEST(Canvas, TilingKeepsTheEdgesAndHitTestsFindTheSamePixel) {
    DeviceBacking backing;
    TestBitmap source(backing, 9, 6), target(backing, 14, 9);
    source.numberPixels();
    // The outer thirds, 3 columns wide, are kept and the middle repeats between them, cut off
    // where the right edge begins: 3 4 5, 3 4 5, 3 4.
    target.canvas().drawBitmapTiled(source, source.bounds(), target.bounds());
    EXPECT_EQ(target.rowOf(0, &Color::red), (Values{0, 1, 2, 3, 4, 5, 3, 4, 5, 3, 4, 6, 7, 8}));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 14; ++x) {
            const Point hit =
                tiledSourcePoint({static_cast<float>(x), static_cast<float>(y)}, source, target.bounds(), 0);
            ASSERT_EQ(target.pixelAt(x, y), source.getPixel(hit)) << x << ", " << y;
        }
    }

    // Edges that leave no middle.
    EXPECT_EQ(tiledSourcePoint({7, 0}, source, {0, 0, 40, 6}, 4.5f).x, 5.0f);
    // Edges of 100 exceed both the source and the target; the call only has to finish.
    target.canvas().drawBitmapTiled(source, source.bounds(), target.bounds(), 255, 100);
}

} // namespace
} // namespace gui
