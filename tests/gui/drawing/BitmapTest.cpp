/*
 * Checks pixel arithmetic and bitmap operations against values worked out by hand or by slow
 * scalar formulas. The packed pixel format comes first, then row kernels compared pixel by pixel
 * with those formulas, then the device scale and its listeners. The Bitmap tests give a
 * DeviceBacking to TestBitmap objects, run an operation and read back pixels, the reported
 * rectangle or the update count. The random rows come from a fixed seed, so a failure repeats.
 */
#include "gui/drawing/software/RowKernels.h"
#include "tests/gui/drawing/TestBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <numbers>
#include <random>

namespace gui {
namespace {

using Values = std::vector<int>;

// Rounds to nearest. Since 255 is odd, no product lies exactly halfway between two results, so
// every pair has one right answer.
int scaled(int value, int by) {
    return static_cast<int>(std::lround(value * by / 255.0));
}

TEST(Pixel, StoresPremultipliedColourAndTransparency) {
    for (int a = 0; a <= 255; ++a) {
        for (int b = 0; b <= 255; ++b)
            ASSERT_EQ(mul255(a, b), scaled(a, b));
    }
    // The top byte holds transparency, 255 - 128 = 127 or 0x7F, and the colour bytes are already
    // multiplied by alpha, giving 128 or 0x80.
    EXPECT_EQ(toNativeColor({255, 255, 255, 128}), 0x7F808080u);
    EXPECT_EQ(toNativeColor({0x11, 0x22, 0x33, 255}), 0x00112233u);
    EXPECT_EQ(toNativeColor({255, 255, 255, 0}), transparentPixel);
    // Going back divides by the alpha of 128: 0x40 gives 64 * 255 / 128 = 127.5, which has to come
    // out as 127.
    EXPECT_EQ(fromNativeColor(0x7F804000), (Color{255, 127, 0, 128}));
}

TEST(RowKernels, AgreeWithScalarFormulasAtEveryAlignmentAndLength) {
    std::mt19937 random(7);
    // About a quarter of the draws are forced to 0 or 255, the limits that evenly spread values
    // would seldom hit.
    const auto byte = [&] { return static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 2 * 255 : random()); };
    const auto randomRow = [&] {
        std::vector<Pixel> row(20);
        std::ranges::generate(row, [&] { return toNativeColor({byte(), byte(), byte(), byte()}); });
        return row;
    };
    // The pixel below shows through by the source's transparency scaled by opacity, plus the part
    // opacity leaves out: 255 at opacity 0, the transparency alone at 255. Masking with colorBits
    // keeps the source's transparency from being added again as a channel, and the limit of 255
    // catches two terms that both rounded up.
    const auto blended = [](Pixel source, Pixel below, int opacity) {
        const int showThrough = scaled(transparencyOf(source), opacity) + 255 - opacity;
        return pixelFromChannels([&](int channel) {
            return std::min(scaled(channelOf(below, channel), showThrough) +
                                scaled(channelOf(source & colorBits, channel), opacity),
                            255);
        });
    };

    // Four starts and sixteen lengths, 0 included, make 64 combinations, met 16 times each. The
    // furthest end is 3 + 15 = 18 of 20 pixels, so a write past the span still lands on a pixel
    // that is compared.
    for (int trial = 0; trial < 1024; ++trial) {
        const std::size_t start = trial % 4;
        const std::size_t length = trial / 4 % 16;
        const int amount = byte();
        const auto below = randomRow(), source = randomRow(), mask = randomRow();
        // Runs a kernel on part of a copy, then compares the whole row, so pixels outside the span
        // must be untouched. Source and mask are read from index 0 whatever the start, which
        // varies their alignment against the destination.
        const auto check = [&](const char* kernel, auto run, auto expected) {
            auto row = below;
            run(std::span(row).subspan(start, length));
            for (std::size_t i = 0; i < row.size(); ++i) {
                const bool inside = i >= start && i < start + length;
                ASSERT_EQ(row[i], inside ? expected(i - start, below[i]) : below[i]) << kernel << ", trial " << trial;
            }
        };
        check(
            "over", [&](auto row) { blendRow(row, source); },
            [&](auto i, Pixel d) { return blended(source[i], d, 255); });
        check(
            "opacity", [&](auto row) { blendRow(row, source, amount); },
            [&](auto i, Pixel d) { return blended(source[i], d, amount); });
        // Only the mask's alpha counts, and it is multiplied into the amount before blending.
        check(
            "masked", [&](auto row) { blendRowMasked(row, source, mask, amount); },
            [&](auto i, Pixel d) { return blended(source[i], d, scaled(255 - transparencyOf(mask[i]), amount)); });
        check(
            "mix", [&](auto row) { mixRow(row, source, mask, amount); },
            [&](auto i, Pixel) { return mix(source[i], mask[i], toWeight(amount)); });
        check(
            "fill", [&](auto row) { fillRow(row, source[0]); }, [&](auto, Pixel d) { return over(source[0], d); });
    }
}

TEST(DeviceBacking, SnapsAndTellsListenersThatChangeTheList) {
    for (const auto& [system, snapped] :
         {std::pair{1.25f, 1.0f}, {1.4f, 1.0f}, {1.6f, 1.5f}, {1.61f, 2.0f}, {3.0f, 2.0f}})
        EXPECT_EQ(DeviceBacking::snapScale(system), snapped);

    // Runs whatever action the test assigns, so a listener can alter the list while it is being
    // notified. The actions are set before any scale change, since calling an empty std::function
    // throws.
    struct Listener final : DeviceBacking::BackingScaleListener {
        void backingScaleChanged() override { action(); }
        std::function<void()> action;
    } first, removed, last, added;
    DeviceBacking backing;
    std::string calls;
    first.action = [&] { calls += "first "; };
    removed.action = [&] { calls += "removed "; };
    added.action = [&] { calls += "added "; };
    last.action = [&] {
        calls += "last ";
        backing.removeListener(removed);
        backing.removeListener(last);
        backing.addListener(added);
    };
    for (Listener* listener : {&first, &removed, &last})
        backing.addListener(*listener);

    // Listeners are called newest first. The newest takes out itself and its neighbour and adds
    // another, yet this round must still reach the first, skip the removed one and leave the added
    // one for the next change.
    backing.setScale(2.0f);
    // 1.9 snaps to 2, which is already in force, so nobody is told.
    backing.setScale(1.9f);
    EXPECT_EQ(calls, "last first ");
    backing.setScale(1.0f);
    EXPECT_EQ(calls, "last first added first ");
}

TEST(Bitmap, KeepsItsLogicalSizeAcrossScales) {
    DeviceBacking backing;
    backing.setScale(1.5f);
    TestBitmap bitmap(backing, 3, 3, red);
    // 3 units at 1.5 are 4.5 pixels, rounded up to 5.
    EXPECT_EQ(bitmap.pixelBounds(), (PixelRect{0, 0, 5, 5}));
    EXPECT_EQ(bitmap.bounds(), (Rect{0, 0, 3, 3}));

    backing.setScale(2.0f);
    EXPECT_EQ(bitmap.bounds(), (Rect{0, 0, 3, 3}));
    EXPECT_EQ(bitmap.words(), std::vector<Pixel>(36, transparentPixel));
    EXPECT_EQ(bitmap.updateCount, 1);

    bitmap.resizePixels(5, 6);
    EXPECT_EQ(bitmap.bounds(), (Rect{0, 0, 2.5f, 3}));
    bitmap.resizePixels(-4, 10);
    EXPECT_TRUE(bitmap.isEmpty());
    bitmap.copyMirrored(bitmap, Bitmap::mirrorVertically);
}

TEST(Bitmap, AnImpossibleSizeChangesNothing) {
    DeviceBacking backing;
    TestBitmap bitmap(backing, 2, 2, red);
    // The size and pixels may only be replaced once the new storage has been obtained; otherwise
    // the throw would lose the four red pixels.
    EXPECT_THROW(bitmap.resizePixels(INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_EQ(bitmap.words(), std::vector<Pixel>(4, toNativeColor(red)));
}

TEST(Bitmap, SettingAPixelBlendsAndReportsIt) {
    DeviceBacking backing;
    backing.setScale(2.0f);
    TestBitmap bitmap(backing, 4, 4, blue);
    // At scale 2, x = 4 is pixel 8, one past the last, so nothing is written or reported.
    bitmap.setPixel({4, 0}, red);
    EXPECT_TRUE(bitmap.reported.isEmpty());
    bitmap.setPixel({1, 1.5f}, {255, 0, 0, 51});
    // An alpha of 51 is one fifth, so red is 255 / 5 = 51 and blue 255 * 4 / 5 = 204. The point
    // (1, 1.5) falls in pixel (2, 3).
    EXPECT_EQ(bitmap.getPixel({1, 1.5f}), (Color{51, 0, 204, 255}));
    EXPECT_EQ(bitmap.reported, (PixelRect{2, 3, 3, 4}));
    EXPECT_EQ(bitmap.pixelAt(-1, 0), Color{});
}

TEST(Bitmap, CopiesTintedAndMirroredWithOneUpdateEach) {
    DeviceBacking backing;
    TestBitmap source(backing, 3, 2), copy(backing);
    source.numberPixels();
    // The source's red is its column and its green its row, so the corner tells which source pixel
    // landed there: flags 3 mirror both ways and bring (2, 1).
    for (const auto& [flags, corner] :
         {std::pair{1u, Color{2, 0, 0, 255}}, {2u, {0, 1, 0, 255}}, {3u, {2, 1, 0, 255}}}) {
        copy.copyMirrored(source, flags);
        EXPECT_EQ(copy.pixelAt(0, 0), corner);
    }
    // Channels multiply: 100 * 128 / 255 = 50, and 50 * 0 = 0.
    copy.copyTinted(TestBitmap(backing, 1, 1, {200, 100, 50, 255}), {255, 128, 0, 255});
    EXPECT_EQ(copy.pixelAt(0, 0), (Color{200, 50, 0, 255}));
    EXPECT_FALSE(copy.hasTransparency);
    copy.copyTinted(TestBitmap(backing, 1, 1, white), {255, 255, 255, 100});
    EXPECT_TRUE(copy.hasTransparency);
    EXPECT_EQ(copy.updateCount, 5);
}

TEST(Bitmap, CrossFadesWholeClippedAndUnequalImages) {
    DeviceBacking backing;
    TestBitmap first(backing, 6, 3), second(backing, 6, 3, blue), mixed(backing);
    first.numberPixels();
    mixed.crossFade(first, second, 0);
    EXPECT_EQ(mixed.words(), first.words());
    mixed.crossFade(first, second, 255);
    EXPECT_EQ(mixed.words(), second.words());

    mixed.crossFade(first, second, 0, Rect{4, 1, 9, 2});
    EXPECT_EQ(mixed.rowOf(0, &Color::red), (Values{4, 5}));
    mixed.crossFade(first, second, 0, Rect{4, 1, 4, 2});
    EXPECT_TRUE(mixed.isEmpty());

    // The result keeps the first image's size, and the second counts as transparent beyond its own
    // 2 by 1 pixels, so two opaque inputs still yield transparency.
    mixed.crossFade(second, TestBitmap(backing, 2, 1, red), 255);
    EXPECT_EQ(mixed.rowOf(0, &Color::alpha), (Values{255, 255, 0, 0, 0, 0}));
    EXPECT_EQ(mixed.rowOf(2, &Color::alpha), Values(6, 0));
    EXPECT_TRUE(mixed.hasTransparency);
}

TEST(Bitmap, RotatesClockwiseAboutItsCentre) {
    DeviceBacking backing;
    backing.setScale(2.0f);
    TestBitmap pointer(backing, 10, 10), turned(backing, 10, 10, green);
    pointer.fillRect({4, 0, 6, 3}, red);

    turned.drawRotatedCentred(pointer, 0.0f);
    EXPECT_EQ(turned.words(), pointer.words());
    // A quarter turn carries the bar from the top edge to the right, where it spans x 7 to 10 and
    // y 4 to 6.
    turned.drawRotatedCentred(pointer, std::numbers::pi_v<float> / 2);
    EXPECT_GT(turned.getPixel({8.5f, 5}).alpha, 250);
    EXPECT_LT(turned.getPixel({5, 1}).alpha, 2);
    turned.drawRotatedCentred(TestBitmap(backing, 10, 10, red), std::numbers::pi_v<float> / 4);
    // The corner is 7.07 units from the centre, but the turned square reaches only 5 in that
    // direction.
    EXPECT_EQ(turned.pixelAt(0, 0), Color{});
}

TEST(Bitmap, ThickensLightTextButNotDark) {
    DeviceBacking backing;
    const auto alphasFor = [&](Color ink) {
        TestBitmap text(backing, 3, 1);
        // Coverage is 255 minus the brightness, so the grey of 128 counts as 127.
        text.storeRow(0, std::vector{white, Color{128, 128, 128, 255}, black});
        text.tintCoverage(ink);
        EXPECT_EQ(text.pixelAt(2, 0), ink);
        return text.rowOf(0, &Color::alpha);
    };
    EXPECT_EQ(alphasFor(black), (Values{0, 127, 255}));
    EXPECT_EQ(alphasFor(white), (Values{0, 186, 255})); // 255 * (127 / 255)^0.45
    EXPECT_EQ(alphasFor({0, 0, 0, 100}), (Values{0, 50, 100}));
}

TEST(Bitmap, FillsARampInEachDirectionAndDithersIt) {
    using enum ColorRamp::Direction;
    DeviceBacking backing;
    TestBitmap bitmap(backing, 4, 4);
    const ColorRamp ramp({{{200, 0, 0, 255}, 1.0f}, {black, 0.0f}});
    bitmap.fillGradient(bitmap.bounds(), ramp, leftToRight);
    // Pixel x is sampled at its leading edge, 200 * x / 4, so the last one gets 150 rather than
    // 200.
    EXPECT_EQ(bitmap.rowOf(0, &Color::red), (Values{0, 50, 100, 150}));
    bitmap.fillGradient(bitmap.bounds(), ramp, rightToLeft);
    EXPECT_EQ(bitmap.rowOf(0, &Color::red), (Values{150, 100, 50, 0}));
    // The ramp is measured over the full rectangle although half lies above the bitmap: row 1 is 5
    // of 8 units down, and 200 * 5 / 8 = 125.
    bitmap.fillGradient({0, -4, 4, 4}, ramp, topToBottom);
    EXPECT_EQ(bitmap.rowOf(1, &Color::red), Values(4, 125));

    // Half a step comes out as a chequer of the two neighbouring values.
    bitmap.fillGradient({0, -1, 4, 1}, ColorRamp({{black, 0.0f}, {{1, 0, 0, 255}, 1.0f}}), topToBottom);
    // Row 0 is 1 of 2 units down, so its exact red is 0.5.
    EXPECT_EQ(bitmap.rowOf(0, &Color::red), (Values{0, 1, 0, 1}));

    EXPECT_EQ(ramp.colorAt(-1.0f)[0], 0.0f);
    EXPECT_EQ(ramp.colorAt(2.0f)[0], 200.0f);
    EXPECT_EQ(ColorRamp().findStop(0.5f), -1);
}

} // namespace
} // namespace gui
