/*
 * Checks the meters, labels and curves by painting them into bitmaps and reading pixels back as
 * short strings. Level and audio sources are replaced by fixtures with hand-set readings or
 * samples, which a display picks up when animate() is called. A test therefore sets the source,
 * animates, and then traces a row or column. The simpler displays are built directly on a plain
 * window, while the scrolling history needs the plugin rig for its editor and sample rate, and a
 * clock that is moved by hand.
 */
#include "dsp/metering/AudioSource.h"
#include "dsp/metering/LevelSource.h"
#include "editor/displays/CircularLevelMeterDisplay.h"
#include "editor/displays/KneeDisplay.h"
#include "editor/displays/LevelMeterDisplay.h"
#include "editor/displays/LevelPeakLabel.h"
#include "editor/displays/LevelTimeCurve.h"
#include "tests/editor/nocta/NoctaRig.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/gui/ScopedImage.h"

#include <limits>

namespace {

constexpr gui::Color white{255, 255, 255, 255};
constexpr gui::Color red{255, 0, 0, 255};
constexpr gui::Color black{0, 0, 0, 255};

struct FixedLevel final : LevelSource {
    Detection detection() const override { return Detection::highest; }
    // at() throws for an index outside the readings, so a display that asks for one fails the
    // test.
    float level(int index) override { return readings.at(index); }
    void reset() override { ++resets; }

    // The default is low enough that the meters below light nothing for it.
    std::array<float, numReadings> readings{-180.0f, -180.0f, -180.0f};
    int resets = 0;
};

/// One mono block.
struct FixedAudio final : AudioSource {
    void lock() override {}
    // Unlocking empties the block, so each block can be read once and a test can tell whether a
    // display took its audio.
    void unlock() override { samples.clear(); }
    int blockLength() const override { return static_cast<int>(samples.size()); }
    const float* data(int /*block*/, int /*channel*/) const override { return samples.data(); }
    int numBlocks() const override { return 1; }
    int numChannels() const override { return 1; }

    Signal samples;
};

/// Paints a control by itself, on black.
std::unique_ptr<gui::Bitmap> pictureOf(gui::Control& control) {
    auto picture = control.ui().createBitmap();
    picture->setSize(control.width(), control.height());
    // Pixels that the control leaves unpainted must read as black, not as whatever a new bitmap
    // holds.
    picture->canvas().fillRect(picture->bounds(), black);
    control.paint(picture->canvas());
    return picture;
}

/// A character for each pixel: '#' white, 'R' red, '.' black, '+' anything else.
std::string trace(gui::Control& control, gui::PixelPoint from, gui::PixelPoint step, int count) {
    // The control is painted afresh for each trace, so a changed property shows without a call to
    // animate().
    const auto picture = pictureOf(control);
    std::string pixels;
    for (int i = 0; i < count; ++i, from += step) {
        const gui::Color color = picture->pixelAt(from.x, from.y);
        pixels += color == white ? '#' : color == red ? 'R' : color == black ? '.' : '+';
    }
    return pixels;
}

class Displays : public testing::Test {
protected:
    standIn::Window window{200, 200};
    FixedLevel source;
};

// On the scale, 0.5 lies two pixels from the zero position of 10: upward at 8 when vertical, to
// the right at 12 when horizontal. In the range domain the numbers fit levels from -1 to 1 spread
// over the whole display: 0.5 is three quarters of the way, which is 30 of 40 across and 25 of 100
// from the top.
TEST_F(Displays, LevelsMapToPositionsAndBack) {
    using enum LevelDisplay::LevelDomain;
    using enum LevelDisplay::Orientation;
    struct Case {
        LevelDisplay::LevelDomain domain;
        LevelDisplay::Orientation orientation;
        float position;
    };
    LevelDisplay display(window, nullptr);
    display.setSize(41, 101);
    display.zeroPosition = 10.0f;
    for (const auto [domain, orientation, position] :
         {Case{scale, vertical, 8}, {scale, horizontal, 12}, {range, vertical, 25}, {range, horizontal, 30}}) {
        display.levelDomain = domain;
        display.orientation = orientation;
        EXPECT_FLOAT_EQ(display.levelToPosition(0.5f), position);
        EXPECT_FLOAT_EQ(display.positionToLevel(position), 0.5f);
    }
}

// With one pixel per dB and zero at row 4, -6 dB is row 10 and a hold of -2 dB is row 6. Segments
// are two pixels, and a level inside one lights all of it: -5.9 falls at 9.9, so rows 8 to 11
// light. A hold above zero lights the whole red part, or one red segment just below zero when the
// clip is compact. Reduction fills from the top down instead.
TEST_F(Displays, TheMeterLightsWholeSegmentsInEitherOrientation) {
    using enum LevelMeterDisplay::LevelInterpretation;
    struct Case {
        float levelDb, holdDb;
        LevelMeterDisplay::LevelInterpretation interpretation;
        bool compactClip;
        const char* fromTheTop;
    };
    const standIn::ScopedImage upright("Upright.png", 3, 12, [](int, int y) { return y < 4 ? red : white; });
    const standIn::ScopedImage lying("Lying.png", 12, 3, [](int x, int) { return x >= 8 ? red : white; });
    for (const bool vertical : {true, false}) {
        for (const Case& each : {Case{-180, -180, level, false, "............"},
                                 {-6, -2, level, false, "......##..##"},
                                 {-5.9f, -5.9f, level, false, "........####"},
                                 {-6, 50, level, false, "RRRR......##"},
                                 {-6, 3, level, true, "....RR....##"},
                                 {1, 1, level, true, "....RR######"},
                                 {-1, -5, reduction, false, "RRRR##..##.."}}) {
            LevelMeterDisplay meter(window, nullptr);
            meter.meterImage().loadResource(vertical ? "Upright.png" : "Lying.png");
            meter.zeroPosition = vertical ? 4.0f : 8.0f;
            meter.pixelsPerUnit = 1.0f;
            meter.segmentSize = 2.0f;
            meter.levelInterpretation = each.interpretation;
            meter.compactClip = each.compactClip;
            meter.setSources(0, &source, nullptr);
            source.readings = {each.levelDb, each.holdDb, 0};
            meter.animate();
            // The horizontal image has its red part on the right, so it is read from right to left
            // and both orientations share one expected string.
            EXPECT_EQ(vertical ? trace(meter, {1, 0}, {0, 1}, 12) : trace(meter, {11, 1}, {-1, 0}, 12), each.fromTheTop)
                << each.levelDb << (vertical ? " dB, vertical" : " dB, horizontal");
        }
    }
}

TEST_F(Displays, TheMeterHasABandForEachChannelAndResetsAboveZero) {
    const standIn::ScopedImage image("Meter.png", 9, 40, white);
    auto& meter = window.rootControl().add<LevelMeterDisplay>(nullptr);
    meter.meterImage().loadResource("Meter.png");
    meter.zeroPosition = 10.0f;
    FixedLevel silent;
    source.readings = {0, 0, 0};
    meter.setSources(0, &source, &silent);
    meter.setSources(1, &silent, &source);
    meter.animate();
    // Nine columns hold two bands of four with a gap of one between them. The first source of a
    // channel paints in full white and the second in another shade, so the swapped sources tell
    // the bands apart.
    EXPECT_EQ(trace(meter, {0, 30}, {1, 0}, 9), "####.++++");

    // Row 10 is the zero position itself and does not reset; row 9 is just above it. The source is
    // used by both channels, so one click resets it twice.
    window.click({2, 10});
    EXPECT_EQ(source.resets, 0);
    window.click({2, 9});
    EXPECT_EQ(source.resets, 2);
}

// A level is rounded up, so 0.04 reads +0.1 and turns red, and -12.3 reads -12. A reduction is
// rounded down instead, 2.16 to +2.1, and stays white even when positive.
TEST_F(Displays, ThePeakLabelNeverUnderstates) {
    using enum LevelPeakLabel::LevelInterpretation;
    struct Case {
        float peakDb;
        LevelPeakLabel::LevelInterpretation interpretation;
        const char* text;
        gui::Color color;
    };
    LevelPeakLabel label(window, nullptr);
    label.levelSource = &source;
    for (const Case& each : {Case{-99, level, "-INF", white},
                             {0.04f, level, "+0.1", red},
                             {-0.04f, level, "0.0", white},
                             {-3.5f, level, "-3.5", white},
                             {-12.3f, level, "-12", white},
                             {0.04f, reduction, "0.0", white},
                             {2.16f, reduction, "+2.1", white}}) {
        source.readings[LevelSource::maximumPeak] = each.peakDb;
        label.levelInterpretation = each.interpretation;
        label.animate();
        EXPECT_EQ(label.line().text.get(), each.text);
        EXPECT_EQ(label.line().color.get(), each.color) << each.text;
    }
    label.clicked();
    EXPECT_EQ(source.resets, 1);
}

// Angles start at the bottom and run clockwise. The first 30 degrees are lit even in silence, and
// the ring ends at 330 for 0 dB with 5 degrees for each dB: -54 gives 330 - 270 = 60, and +12 is
// held at 330.
TEST_F(Displays, TheRingIsLitAsFarAsTheLevel) {
    const standIn::ScopedImage image("Ring.png", 95, 95, white);
    CircularLevelMeterDisplay ring(window, nullptr);
    ring.ringImage().loadResource("Ring.png");
    ring.levelSource = &source;
    const auto expectLitUpTo = [&](int end) {
        const auto picture = pictureOf(ring);
        // The samples lie at 5, 15, 25 and so on, midway between the tens where the lit part can
        // end, so blended edge pixels are not read.
        for (int degrees = 5; degrees < 360; degrees += 10) {
            const double angle = degrees * std::numbers::pi / 180;
            EXPECT_EQ(picture->pixelAt(static_cast<int>(47.5 - 40 * std::sin(angle)),
                                       static_cast<int>(47.5 + 40 * std::cos(angle))),
                      degrees < end ? white : black)
                << degrees << " of " << end;
        }
    };

    expectLitUpTo(30);
    for (const auto& [db, end] : {std::pair{-54.0f, 60}, {-40.0f, 130}, {-20.0f, 230}, {12.0f, 330}}) {
        source.readings[LevelSource::fastPeak] = db;
        ring.animate();
        expectLitUpTo(end);
    }
}

TEST_F(Displays, TheKneeCurveChangesColourAtTheInputLevel) {
    KneeDisplay knee(window, nullptr);
    knee.setSize(100, 100);
    knee.pixelsPerUnit = 1.0f;
    knee.levelSource = &source;
    source.readings[LevelSource::fastPeak] = -50.0f;
    knee.animate();
    // The points lie on the diagonal at x = 35, 45, 55 and 65. At one pixel per dB the input of
    // -50 dB falls at x = 50, so two are red and two white. A disabled display drops the red part.
    EXPECT_EQ(trace(knee, {35, 65}, {10, -10}, 4), "RR##");
    knee.enabled = false;
    EXPECT_EQ(trace(knee, {35, 65}, {10, -10}, 4), "####");
}

/// A display of its own, 60 dB high and fed by hand.
class History : public NoctaRig {
protected:
    History() {
        display.setSize(200, 60);
        display.pixelsPerUnit = 1.0f;
        display.curve(display.addCurve(&source, white, {}, white)).smoothing = 0.3f;
    }

    // Every step supplies one block as long as the interval, moves the clock by the same amount
    // and animates once. The last step may run past the duration: 400 ms in steps of 33 makes 13
    // steps, or 429 ms.
    void feed(float sample, int durationMs, int intervalMs) {
        for (int ms = 0; ms < durationMs; ms += intervalMs) {
            source.samples.assign(static_cast<std::size_t>(audio.frames(intervalMs * 0.001)), sample);
            standIn::advanceClock(static_cast<std::uint32_t>(intervalMs));
            display.animate();
        }
    }

    // With one pixel per dB and 0 dB at the top, the row number is the negated level.
    std::string rowAt(int db) { return trace(display, {0, -db}, {1, 0}, 200); }

    FixedAudio source;
    LevelTimeDisplay display{*editor};
};

TEST_F(History, ScrollsAt120PixelsASecondAtAnyFrameRate) {
    for (const int intervalMs : {16, 33, 50}) {
        SCOPED_TRACE(intervalMs);
        display.restart();
        // Three seconds of silence at 120 pixels a second is 360 pixels, more than the width of
        // 200, so nothing from the previous interval remains.
        feed(0.0f, 3000, intervalMs);
        // An amplitude of 0.1 is -20 dB whatever its sign. The curve is filled below its level, so
        // row -22 is lit and row -18 stays black.
        feed(-0.1f, 400, intervalMs);
        const auto onset = static_cast<int>(rowAt(-22).find('#'));
        feed(-0.1f, 1000, intervalMs);
        // The tolerance absorbs the overrun in feed(): steps of 33 ms cover 1023 ms, about 123
        // pixels.
        EXPECT_NEAR(onset - static_cast<int>(rowAt(-22).find('#')), 120, 7);
        // The lit stretch must run unbroken to the right edge, so the last dark pixel sits
        // directly before the first lit one.
        EXPECT_EQ(rowAt(-22).find_last_not_of('#') + 1, rowAt(-22).find('#')) << "a gap between tiles or frames";
        EXPECT_EQ(rowAt(-18), std::string(200, '.'));
    }
}

TEST_F(History, RecoversFromAnInfiniteSample) {
    feed(0.1f, 1000, frameMs);
    feed(std::numeric_limits<float>::infinity(), frameMs, frameMs);
    feed(0.1f, 500, frameMs);
    // The 500 ms after the infinite sample fill about 60 pixels, and the last 30 must be back at
    // -20 dB. An infinity kept in the smoothing would never decay and would leave row -10 lit.
    EXPECT_EQ(rowAt(-10).substr(170), std::string(30, '.'));
    EXPECT_EQ(rowAt(-22).substr(170), std::string(30, '#'));
}

TEST_F(History, DiscardsAudioWhileHiddenAndReturnsEmpty) {
    feed(0.5f, 1000, frameMs);
    display.opacity = 0;
    feed(0.5f, frameMs, frameMs);
    // A hidden display must still take its audio, or stale blocks would be drawn when it returns.
    EXPECT_TRUE(source.samples.empty());

    display.opacity = 255;
    feed(0.0f, frameMs, frameMs);
    // The loud second from before hiding must not reappear. The newest ten columns are left
    // unchecked.
    EXPECT_EQ(rowAt(-50).substr(0, 190), std::string(190, '.'));
}

} // namespace
