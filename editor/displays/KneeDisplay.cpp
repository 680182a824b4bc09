/*
 * Draws a transfer curve in two colours, split at the present input level, and a crosshair on the
 * threshold. Changes of scale, size or source mark the curve invalid, and the next paint rebuilds
 * its points; a new input level moves the split and reuses them. The crosshair's lines are bitmaps
 * rendered ahead of time, which painting shifts and copies. `mirrorPosition` ties the input axis
 * to the output axis for the curve, the split and the crosshair alike.
 */
#include "editor/displays/KneeDisplay.h"

#include "core/math/Rounding.h"
#include "dsp/math/Decibels.h"
#include "dsp/metering/LevelSource.h"
#include "framework/model/TransformSource.h"
#include "gui/drawing/Curve.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>

namespace {

/// Beyond each edge, so that the line keeps its slope there.
constexpr int marginPoints = 2;
constexpr float curveWidth = 2.0f;
constexpr float markerThickness = 1.0f;

/// How far into a dashed line to start, so that the middle of a dash falls on `crossing`.
float dashPhase(float dash, float crossing) {
    // With a dash of 4 and a crossing at 11 this is 8 - fmod(17, 8) = 7. Pixel 11 then shows the
    // line's position 18, which is 2 into a dash. A dash of 0 is kept away from `fmod`, which
    // would return NaN.
    return dash > 0.0f ? 2 * dash - std::fmod(1.5f * dash + crossing, 2 * dash) : 0.0f;
}

} // namespace

KneeDisplay::KneeDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource)
    : LevelDisplay(userInterface, frameSource), kneeImage_(ui().createBitmap()), horizontalMarker(ui().createBitmap()),
      verticalMarker(ui().createBitmap()) {
    kneeImage_->pixelsChanged.setPrimaryHandler(this, &KneeDisplay::kneeImageChanged);
}

void KneeDisplay::invalidateCurve() {
    curveValid = false;
    invalidate();
}

float KneeDisplay::snappedPosition(float levelDb) const {
    // Rounded in device pixels, then brought back: at a scale of 2, device row 21 is 10.5.
    return static_cast<float>(gui::snapToPixel(levelToPosition(levelDb), ui().scale())) / ui().scale();
}

/// A level's x as an input and its y as an output add up to this.
float KneeDisplay::mirrorPosition() const {
    return (inputZeroPosition == atRightEdge ? width() : inputZeroPosition.get()) + zeroPosition;
}

void KneeDisplay::animate() {
    if (!enabled)
        return;
    const float levelDb = levelSource.get() ? levelSource.get()->level(LevelSource::fastPeak) : silenceDb;
    if (levelsDiffer(levelDb, inputLevelDb)) {
        inputLevelDb = levelDb;
        invalidate();
    }
}

void KneeDisplay::kneeImageChanged() {
    setSize(kneeImage_->width(), kneeImage_->height());
}

void KneeDisplay::resized() {
    LevelDisplay::resized();
    // Overwrites areas set by a caller, so those have to be set after the size or the picture.
    markerArea = localBounds();
    curveArea = localBounds();
    // The width decides the number of points and, with `atRightEdge`, also where the input's 0 dB
    // lies.
    invalidateCurve();
    renderMarkerLines();
}

void KneeDisplay::backingScaleChanged() {
    LevelDisplay::backingScaleChanged();
    // The transform source may put the curve's corner on a device pixel.
    invalidateCurve();
    renderMarkerLines();
}

void KneeDisplay::propertyChanged(AbstractProperty& property) {
    LevelDisplay::propertyChanged(property);
    if (isOneOf(property, pixelsPerUnit, zeroPosition, inputZeroPosition, transformSource))
        invalidateCurve();
    if (isOneOf(property, markerColor, markerDash))
        renderMarkerLines();
    if (isOneOf(property, lowFillColor, highFillColor, lowCurveColor, highCurveColor, markerColor, markerDash,
                curveArea, markerArea))
        invalidate();
}

void KneeDisplay::buildCurve() {
    // `curveValid` stays false here, so a later paint tries again.
    if (localBounds().isEmpty())
        return;
    const TransformSource* source = transformSource;
    // In the scale domain `levelToPosition(0)` equals `zeroPosition`, and this is
    // `mirrorPosition()` itself.
    const float mirror = mirrorPosition() + zeroPosition - levelToPosition(0.0f);
    points.clear();
    for (int x = -marginPoints; x < truncateToInt(width()) + marginPoints; ++x) {
        // Take a width of 100, 4 pixels per unit, `zeroPosition` 0 and the input's 0 dB at the
        // right edge: column 60 gives positionToLevel(40) = -10 dB, which the diagonal puts at y
        // 40.
        const float inputDb = positionToLevel(mirror - static_cast<float>(x));
        points.push_back(levelToPosition(source ? source->transform(inputDb) : inputDb));
    }
    curveValid = true;
}

/// Each line is one period longer than it needs to be, which leaves room to shift its dashes.
void KneeDisplay::renderMarkerLines() {
    // `paint` skips the crosshair at this alpha too, and a change to a visible colour renders the
    // lines.
    if (markerColor.get().alpha == 0)
        return;
    const float period = 2 * markerDash;

    horizontalMarker->setSize(width() + period, markerThickness);
    horizontalMarker->clear();
    horizontalMarker->canvas().drawHorizontalLine(width() + period, markerColor, markerThickness, markerDash);

    verticalMarker->setSize(markerThickness, height() + period);
    verticalMarker->clear();
    verticalMarker->canvas().drawVerticalLine(height() + period, markerColor, markerThickness, markerDash);
}

void KneeDisplay::paint(gui::Canvas& canvas) {
    if (!curveValid)
        buildCurve();
    paintCurve(canvas);
    if (markerColor.get().alpha > 0 && transformSource.get())
        paintMarker(canvas);
}

void KneeDisplay::paintCurve(gui::Canvas& canvas) const {
    const gui::Rect& area = curveArea;
    const gui::Graph graph(points, marginPoints);
    const auto fill = [&](float left, float right, gui::Color lineColor, gui::Color fillColor) {
        const gui::Rect part{left, area.top, right, area.bottom};
        canvas.fillGradient({graph, lineColor, {}, fillColor, curveWidth}, part, part.topLeft());
    };

    const float inputX = mirrorPosition() - levelToPosition(inputLevelDb);
    // A disabled display splits at the left edge and so shows the whole curve in the high colours.
    // The limits keep both parts within the area when the level lies outside it.
    const float split = enabled ? std::max(area.left, std::min(area.right, inputX)) : area.left;
    fill(area.left, split, lowCurveColor, lowFillColor);
    fill(split, area.right, highCurveColor, highFillColor);
}

void KneeDisplay::paintMarker(gui::Canvas& canvas) const {
    const float scale = ui().scale();
    const float y = snappedPosition(transformSource.get()->getThresholdLevel());
    // The mirror and y are both whole device pixels, so x is one too. The lines cross on the
    // diagonal, where input equals output.
    const float x = static_cast<float>(gui::snapToPixel(mirrorPosition(), scale)) / scale - y;
    const gui::Rect& area = markerArea;
    // The offset into the bitmap includes `area.left`, so the dashes stay in place when the area
    // is narrowed.
    canvas.drawBitmap(*horizontalMarker, {area.left, y, area.right, y + horizontalMarker->height()},
                      {area.left + dashPhase(markerDash, x), 0.0f});
    canvas.drawBitmap(*verticalMarker, {x, area.top, x + verticalMarker->width(), area.bottom},
                      {0.0f, area.top + dashPhase(markerDash, y)});
}
