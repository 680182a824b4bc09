/*
 * Checks curve evaluation and the filling and stroking that rely on it. Graph and Cubic are
 * compared with known points and slopes, while Formula turns a lambda into a Curve so that fills
 * can be tried on levels, slopes, waves and broken values. Results are judged by exact pixels, by
 * comparing two pictures or by the summed alpha of inkIn. Gradients here point to their curves, so
 * those are kept in named variables that outlive the drawing call.
 */
#include "gui/drawing/Curve.h"
#include "tests/gui/drawing/TestBitmap.h"

#include <gtest/gtest.h>

#include <limits>

namespace gui {
namespace {

struct Formula : Curve {
    explicit Formula(std::function<float(float)> function) : evaluate(std::move(function)) {}
    float y(float x) const override { return evaluate(x); }
    std::function<float(float)> evaluate;
};

Formula level(float y) {
    return Formula([y](float) { return y; });
}

// A central difference. Its error for a cubic is 0.01 squared times the leading coefficient, so
// the tolerance of 1e-2 mostly allows for float rounding.
float slopeOf(const Curve& curve, float x) {
    return (curve.y(x + 0.01f) - curve.y(x - 0.01f)) / 0.02f;
}

// Adds up coverage in whole pixels, so a half-transparent pixel counts as about 0.5. Right and
// bottom are excluded.
double inkIn(const TestBitmap& bitmap, const PixelRect& area) {
    double sum = 0.0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            sum += bitmap.pixelAt(x, y).alpha / 255.0;
    }
    return sum;
}

TEST(Graph, InterpolatesAndHoldsItsLastValue) {
    const std::vector<float> values{-10, 0, 10, 20};
    // The 1 is the index that x = 0 falls on, so x = -1 reads the first value and 1.25 lies a
    // quarter of the way from 10 to 20.
    const Graph graph(values, 1);
    // 1e30 does not fit an integer index, so x has to be limited before it is converted.
    for (const auto& [x, y] : {std::pair{-1.0f, -10.0f}, {0.5f, 5.0f}, {1.25f, 12.5f}, {5.0f, 20.0f}, {1e30f, 20.0f}})
        EXPECT_EQ(graph.y(x), y);
    EXPECT_EQ(Graph().y(1.0f), 0.0f);
}

TEST(Cubic, MeetsItsEndsAtTheRightSlopes) {
    Cubic cubic;
    // The arguments are x, y and slope of one end, then of the other. With both slopes 0 the curve
    // is symmetrical, so halfway it is at (72 + 40) / 2 = 56.
    cubic.fitEndSlopes(0, 72, 0, 68, 40, 0);
    EXPECT_NEAR(cubic.y(34), 56, 1e-4);
    cubic.fitEndSlopes(-3, 1, 2, 6, 4, -1);
    EXPECT_NEAR(cubic.y(-3), 1, 1e-4);
    EXPECT_NEAR(cubic.y(6), 4, 1e-4);
    EXPECT_NEAR(slopeOf(cubic, -3), 2, 1e-2);
    EXPECT_NEAR(slopeOf(cubic, 6), -1, 1e-2);

    // The cubic spans the two middle points; the outer ones only shape the slopes. The chords rise
    // by 1, 3 and -1.5, so the slope at x = 4 lies between a rise and a fall.
    cubic.fitFourPoints({0, 0}, {2, 2}, {4, 8}, {6, 5});
    EXPECT_NEAR(cubic.y(2), 2, 1e-4);
    EXPECT_NEAR(cubic.y(4), 8, 1e-4);
    EXPECT_NEAR(slopeOf(cubic, 2), 1.5, 1e-2); // the harmonic mean of 1 and 3
    EXPECT_NEAR(slopeOf(cubic, 4), 0, 1e-2);   // a peak
}

TEST(CurveFill, PutsALevelLineOnItsPixelRow) {
    DeviceBacking backing;
    TestBitmap target(backing, 6, 12);
    const auto curve = level(5);
    // The last argument is the curve point shown at the area's top left corner. Here y = 2 falls
    // on row 2, so a level of 5 lands on row 5.
    target.canvas().fillGradient({curve, white, red, blue, 1}, {1, 2, 5, 10}, {0, 2});
    for (const auto& [row, color] :
         {std::pair{1, Color{}}, {2, red}, {4, red}, {5, white}, {7, blue}, {9, blue}, {10, {}}})
        EXPECT_EQ(target.pixelAt(2, row), color) << row;
    EXPECT_EQ(target.reported, (PixelRect{1, 2, 5, 10}));
}

TEST(CurveFill, KeepsALinesThicknessAtAnySlope) {
    DeviceBacking backing;
    for (const float width : {2.0f, 5.0f, 24.0f}) {
        for (const float slope : {0.0f, 0.4f, -1.0f, 3.0f}) {
            TestBitmap target(backing, 20, 200);
            const Formula curve([slope](float x) { return 100.3f + slope * (x - 10); });
            target.canvas().fillGradient({curve, black, {}, {}, width}, target.bounds(), {});
            // Partly covered pixels are drawn a little stronger.
            const double excess = inkIn(target, {10, 0, 11, 200}) - width * std::hypot(slope, 1.0);
            EXPECT_GT(excess, -0.05) << width << " wide at " << slope;
            EXPECT_LT(excess, 0.2 + 0.1 * std::abs(slope)) << width << " wide at " << slope;
        }
    }
}

TEST(CurveFill, ShadesAboveBetweenAndBelowTwoCurves) {
    DeviceBacking backing;
    TestBitmap target(backing, 1, 100);
    const auto upper = level(20), lower = level(60);
    Gradient gradient(upper, white, {250, 0, 0, 255}, black, 1);
    gradient.topColor = black;
    gradient.count = 2;
    // This list gives the colour above before the line's colour, whereas the Gradient constructor
    // takes the line first. The second curve counts only because count is 2.
    gradient.curves[1] = {&lower, {0, 200, 0, 255}, white, black, 1, 0};
    gradient.bottomColor = {0, 0, 250, 255};
    target.canvas().fillGradient(gradient, target.bounds(), {});
    // Outside the curves the expected shades follow the full height of 100, not the gap to the
    // curve: 250 * 10 / 100 = 25 here and 250 * 80 / 100 = 200 at row 80. Between the curves the
    // ramp fills the gap, so row 40 is halfway to 200.
    EXPECT_NEAR(target.pixelAt(0, 10).red, 25, 2);
    EXPECT_EQ(target.pixelAt(0, 20), white);
    EXPECT_NEAR(target.pixelAt(0, 40).green, 100, 5);
    EXPECT_EQ(target.pixelAt(0, 60), white);
    EXPECT_NEAR(target.pixelAt(0, 80).blue, 200, 2);
}

TEST(CurveFill, PartialRepaintsFitTogetherAtEveryScale) {
    const Formula wave([](float x) { return 20 + 12 * std::sin(x / 5); });
    Gradient gradient(wave, white, {}, {255, 0, 0, 128}, 2);
    gradient.curves[0].softness = 1.5f;
    gradient.bottomColor = {0, 0, 255, 30};
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        DeviceBacking backing;
        backing.setScale(scale);
        TestBitmap whole(backing, 150, 40), pieced(backing, 150, 40);
        const Rect area{3, 1, 147, 39};
        whole.canvas().fillGradient(gradient, area, area.topLeft());
        // The pieces meet without overlapping, but at scale 1.5 the edge at 37 is 55.5 pixels,
        // inside a pixel. That pixel must be painted by exactly one piece, since these translucent
        // colours would show a gap or a double coat.
        for (const Rect& piece : {Rect{0, 0, 37, 40}, {37, 0, 150, 17}, {37, 17, 150, 40}}) {
            Canvas& canvas = pieced.canvas();
            canvas.clip = piece;
            canvas.fillGradient(gradient, area, area.topLeft());
        }
        EXPECT_EQ(pieced.words(), whole.words()) << scale;
    }
}

TEST(CurveFill, ExchangedAxesTransposeThePicture) {
    DeviceBacking backing;
    TestBitmap normal(backing, 30, 20), exchanged(backing, 20, 30);
    const Formula curve([](float x) { return x * x / 50; });
    const Gradient gradient(curve, white, red, {}, 1.5f);
    normal.fillPath(gradient, {2, 3, 28, 18}, normal.bounds(), {1, 2}, CurveAxes::normal, 200);
    // Area, curve point and bitmap size all have x and y swapped. The parabola is not its own
    // mirror image, so axes left unswapped would show.
    exchanged.fillPath(gradient, {3, 2, 18, 28}, exchanged.bounds(), {2, 1}, CurveAxes::exchanged, 200);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(exchanged.pixelAt(y, x), normal.pixelAt(x, y));
    }
}

TEST(CurveFill, WildValuesStayWithinTheArea) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    DeviceBacking backing;
    for (const float wild : {1e9f, -1e9f, infinity, -infinity, std::numeric_limits<float>::quiet_NaN()}) {
        TestBitmap target(backing, 12, 12);
        // Mixes wild values with ordinary ones, so the fill also has to cope with jumps between
        // neighbouring columns.
        const Formula spiky([wild](float x) { return static_cast<int>(x) % 3 == 0 ? wild : 5.0f; });
        Gradient gradient(spiky, white, red, blue, wild);
        gradient.count = 2;
        gradient.curves[1] = {&spiky, red, white, blue, 1, wild};
        target.canvas().fillGradient(gradient, {2, 2, 10, 10}, {});
        target.drawLine({2, 2, 10, 10}, {wild, 3}, {5, wild}, white, wild);
        // The area is 8 by 8 and the colours are opaque, so 64 means that it is filled completely
        // and nothing outside is touched.
        EXPECT_EQ(inkIn(target, target.pixelBounds()), 64.0) << wild;
    }
}

TEST(Line, CoversItsLengthTimesItsWidthInAnyDirection) {
    DeviceBacking backing;
    backing.setScale(2.0f);
    for (const Point to : {Point{45, 25}, {45, 33}, {5, 10}, {28, 5}, {25, 45}}) {
        TestBitmap target(backing, 50, 50);
        target.drawLine(target.bounds(), {25, 25}, to, black, 2);
        // Length times the width of 2, times 4 pixels to a square unit at scale 2: the horizontal
        // line of 20 units gives 160.
        const double expected = std::hypot(to.x - 25, to.y - 25) * 2 * 4;
        EXPECT_NEAR(inkIn(target, target.pixelBounds()), expected, expected * 0.02);
        EXPECT_EQ(target.getPixel((to + Point{25, 25}) * 0.5f), black);
    }
}

} // namespace
} // namespace gui
