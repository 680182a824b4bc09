/*
 * Shows a polled level as a partly revealed ring. `animate` stores a clamped reading and asks for
 * a repaint when it changes; `paint` turns it into an angle and walks the quadrants until that
 * angle is used up. A new ring picture sets the size of the control and of the two mask bitmaps,
 * from which `paint` takes the quadrants' side.
 */
#include "editor/displays/CircularLevelMeterDisplay.h"

#include "dsp/metering/LevelSource.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float fullTurnDegrees = 360.0f;
constexpr float quadrantDegrees = 90.0f;
constexpr float radiansPerDegree = std::numbers::pi_v<float> / 180.0f;

struct Quadrant {
    gui::Rect area;
    /// Its corner at the ring's centre, from its own top left.
    gui::Point pivot;
};

/// In the order in which the level reaches them.
std::array<Quadrant, 4> quadrantsOf(float width, float height, float side) {
    // Pivots are pixel indices, so the far corner is side - 1.
    const float last = side - 1.0f;
    return {{{{0.0f, height - side, side, height}, {last, 0.0f}},
             {{0.0f, 0.0f, side, height - side}, {last, last}},
             {{side, 0.0f, width, side}, {0.0f, last}},
             {{side, height - side, width, height}, {0.0f, 0.0f}}}};
}

} // namespace

CircularLevelMeterDisplay::CircularLevelMeterDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource)
    : Control(userInterface), PolledDisplay(frameSource), ringImage_(ui().createBitmap()),
      quadrantMask(ui().createBitmap()), maskSquare(ui().createBitmap()) {
    ringImage_->pixelsChanged.setPrimaryHandler(this, &CircularLevelMeterDisplay::ringImageChanged);
}

void CircularLevelMeterDisplay::ringImageChanged() {
    setSize(ringImage_->width(), ringImage_->height());
    // Comes after `setSize`, as it halves the new width, rounding up: 101 gives 51, 100 gives 50.
    const float side = std::trunc((width() + 1.0f) / 2);
    quadrantMask->setSize(side, side);
    maskSquare->setSize(side, side);
    maskSquare->canvas().fillRect(maskSquare->bounds(), {0, 0, 0, gui::fullOpacity});
}

/// NaN becomes the minimum.
float CircularLevelMeterDisplay::withinRange(float db) const {
    return std::min(std::max(minLevel.get(), db), maxLevel.get());
}

void CircularLevelMeterDisplay::animate() {
    if (!enabled || !levelSource.get())
        return;
    // Clamped before the comparison, so movement beyond either end of the range causes no repaint.
    const float reading = withinRange(levelSource.get()->level(LevelSource::fastPeak));
    if (std::exchange(levelDb, reading) != reading)
        invalidate();
}

float CircularLevelMeterDisplay::litDegrees() const {
    // Clamped again, because the limits may have changed since the reading was stored. A range
    // without extent leaves the ring empty instead of dividing by zero.
    const float share = maxLevel > minLevel ? (withinRange(levelDb) - minLevel) / (maxLevel - minLevel) : 0.0f;
    const auto sweepDegrees = static_cast<float>(sweep.get());
    // With a sweep of 300 the ring starts 30 degrees from the bottom; -30 dB in a range of -60 to
    // 0 gives 30 + 150 = 180.
    return (fullTurnDegrees - sweepDegrees) / 2 + share * sweepDegrees;
}

void CircularLevelMeterDisplay::paint(gui::Canvas& canvas) {
    float degreesLeft = litDegrees();
    for (const auto& [area, pivot] : quadrantsOf(width(), height(), maskSquare->width())) {
        degreesLeft -= quadrantDegrees;
        if (degreesLeft < 0.0f) {
            // For 120 lit degrees the second quadrant arrives here with -60: the square, turned
            // back by 60 degrees, leaves the first 30 of the quadrant covered. The quadrants after
            // it stay unpainted.
            quadrantMask->drawRotated(*maskSquare, degreesLeft * radiansPerDegree, pivot, pivot);
            canvas.drawMaskedBitmap(*ringImage_, area, area.topLeft(), *quadrantMask, {});
            return;
        }
        canvas.drawBitmap(*ringImage_, area, area.topLeft());
    }
}

void CircularLevelMeterDisplay::propertyChanged(AbstractProperty& property) {
    Control::propertyChanged(property);
    if (isOneOf(property, minLevel, maxLevel, sweep))
        invalidate();
}
