/*
 * Draws a curve from a fixed height at the left edge to the height that the knee display gives the
 * current threshold, which is looked up afresh at each paint.
 */
#include "editor/nocta/ThresholdIndicator.h"

#include "editor/displays/KneeDisplay.h"
#include "framework/model/TransformSource.h"
#include "gui/drawing/Curve.h"

namespace {

constexpr float indicatorWidth = 68.0f;
constexpr float knobCenterY = 72.0f;
constexpr gui::Color lineColor{255, 255, 255, 32};

} // namespace

ThresholdIndicator::ThresholdIndicator(gui::UserInterface& userInterface, const KneeDisplay& display)
    : Control(userInterface), kneeDisplay(display) {
    hitThreshold = gui::fullOpacity;
    setSize(indicatorWidth, display.height());
}

void ThresholdIndicator::paint(gui::Canvas& canvas) {
    const float thresholdY = kneeDisplay.snappedPosition(kneeDisplay.transformSource.get()->getThresholdLevel());
    gui::Cubic curve;
    // Both end slopes are zero, so the curve leaves the knob level and runs level into the
    // threshold line.
    curve.fitEndSlopes(0.0f, knobCenterY, 0.0f, width(), thresholdY, 0.0f);
    canvas.drawCurve(curve, width(), lineColor);
}
