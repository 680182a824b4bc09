/*
 * Maps an integer value to an angle and back, and turns mouse input into value changes. Positions
 * are shares of a turn, 0 at the top and growing clockwise, while `angleRange` and `rotation` are
 * in degrees. A left press chooses between a reset, a drag around the centre, a jump armed for the
 * release and a linear drag; mouseMove and mouseUp act on that choice. Painting lays a rotated
 * overlay on the back image and rotates it again only when its angle or image has changed.
 */
#include "gui/widgets/Knob.h"

#include "core/math/Rounding.h"
#include "gui/input/ModifierActions.h"
#include "gui/platform/UserInterface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gui {

namespace {

constexpr float degreesPerTurn = 360.0f;
constexpr double radiansPerTurn = 2 * std::numbers::pi;

/// A smaller change of angle is not worth drawing.
constexpr float smallestVisibleTurn = 0.001f;

/// Between the back image's edge and the part of it that is hit.
constexpr float rimWidth = 2.0f;

// Brings any turn into the range from 0 up to 1. Floor rounds downwards, so negative input works
// too: -0.25 becomes 0.75, and 1.25 becomes 0.25.
double wrapTurn(double turn) {
    return turn - std::floor(turn);
}

// Measures the short way round: 0.99 and 0.01 differ by 0.98, but are only 0.02 apart across the
// top.
bool anglesNear(float a, float b, float tolerance) {
    const float distance = std::abs(a - b);
    return std::min(distance, std::abs(1.0f - distance)) < tolerance;
}

} // namespace

Knob::Style::Style(UserInterface& userInterface)
    : Component(userInterface), normal(ui().createBitmap()), highlighted(ui().createBitmap()) {
    for (std::unique_ptr<Bitmap>& image : overlays)
        image = ui().createBitmap();
}

void Knob::Style::setImages(const std::string& backNormalName, const std::string& overlayNormalName,
                            const std::string& backHighlightedName, const std::string& overlayHighlightedName,
                            const std::string& overlayOnHandleName, const std::string& overlayDraggingName) {
    if (!backNormalName.empty())
        normal->loadResource(backNormalName);
    if (!backHighlightedName.empty())
        highlighted->loadResource(backHighlightedName);
    overlay(OverlayImage::normal).loadResource(overlayNormalName);
    overlay(OverlayImage::highlighted).loadResource(overlayHighlightedName);
    overlay(OverlayImage::onHandle).loadResource(overlayOnHandleName);
    overlay(OverlayImage::dragging).loadResource(overlayDraggingName);

    // A radius that is already set is kept. Otherwise an image 60 wide gives 30 - 2 = 28.
    if (outerRadius == 0.0f)
        outerRadius = (normal->isEmpty() ? overlay(OverlayImage::normal) : *normal).width() / 2 - rimWidth;
}

Knob::Knob(UserInterface& userInterface, Style& sharedStyle)
    : RolloverValueControl(userInterface), style_(sharedStyle), overlayCache(userInterface.createBitmap()) {
    // The size is read once, so the style needs its images before a knob is made from it.
    frame = style_.overlay(OverlayImage::normal).bounds();
    touchFlags = touch::preferredTarget;
    updateAngle();
}

// The middle of the value range lies at `rotation`. For values 0 to 100, a range of 270 and no
// rotation, 75 gives 0.25 * 270 / 360 = 0.1875. The subtractions are done in double, as the span
// of two ints can overflow an int.
float Knob::positionForValue(int someValue) const {
    const double share = (static_cast<double>(someValue) - minimum) / (static_cast<double>(maximum) - minimum);
    return static_cast<float>(wrapTurn(((share - 0.5) * angleRange + rotation) / degreesPerTurn));
}

int Knob::valueAtPosition(float turn) const {
    // The inverse of positionForValue. Wrapping half a turn off moves the break opposite the
    // middle of the arc. Points in the gap yield values beyond the limits: with values 0 to 100, a
    // range of 270 and no rotation, a turn of 0.45 gives 110.
    const double fromMiddle = wrapTurn(static_cast<double>(turn) - rotation / degreesPerTurn - 0.5) - 0.5;
    const double share = fromMiddle * degreesPerTurn / angleRange + 0.5;
    return truncateToInt(std::floor(share * (static_cast<double>(maximum) - minimum) + minimum + 0.5));
}

float Knob::angleAtPoint(Point point) const {
    const Point offset = point - localBounds().center();
    // The centre has no direction and counts as the top. Without this test atan2 would see a
    // negative zero and answer half a turn.
    if (offset == Point{})
        return 0.0f;
    return static_cast<float>(wrapTurn(std::atan2(offset.x, -offset.y) / radiansPerTurn));
}

// Serves both the whole arc in alphaAt and the narrow handle in mouseMove. Radii are compared as
// squares, with both limits included.
bool Knob::hitRing(Point point, float centerTurn, float halfWidthDegrees) const {
    const Point offset = point - localBounds().center();
    const float squaredRadius = std::trunc(offset.x * offset.x + offset.y * offset.y);
    return anglesNear(angleAtPoint(point), centerTurn, halfWidthDegrees / degreesPerTurn) &&
           squaredRadius >= style_.innerRadius * style_.innerRadius &&
           squaredRadius <= style_.outerRadius * style_.outerRadius;
}

int Knob::alphaAt(Point point) const {
    if (!isRing())
        return style_.backNormal().getPixel(point).alpha;
    const auto middle = static_cast<float>(wrapTurn(rotation / degreesPerTurn));
    return hitRing(point, middle, angleRange / 2 + style_.hitAngleMargin) ? fullOpacity : 0;
}

void Knob::constrainValue(AbstractProperty& property) {
    // The base class applies its constraints first, so the angle is derived from the outcome.
    RolloverValueControl::constrainValue(property);
    if (isOneOf(property, maximum, minimum, value, angleRange, rotation, enabled, showDefaultWhenDisabled)) {
        updateAngle();
        dragMapper.steps = truncateToInt(static_cast<double>(maximum) - minimum);
    } else if (isOneOf(property, acceleration, fineFactor)) {
        dragMapper.acceleration.assignFrom(acceleration);
        dragMapper.fineFactor.assignFrom(fineFactor);
    }
}

void Knob::updateAngle() {
    // At least one degree remains, which keeps valueAtPosition from dividing by zero.
    angleRange = std::clamp(std::trunc(angleRange.get()), 1.0f, degreesPerTurn);
    rotation = std::clamp(std::trunc(rotation.get()), 1.0f - degreesPerTurn, degreesPerTurn - 1.0f);
    valueTurn_ = positionForValue(!enabled && showDefaultWhenDisabled ? defaultValue : value);
    // Compares with the angle last drawn, not the last value, so steps too small to see still add
    // up to a repaint.
    if (!overlayIsCurrent())
        invalidate();
}

Knob::OverlayImage Knob::wantedOverlay() const {
    // A drag outranks hovering, so the overlay stays the same when the pointer slips off the
    // handle.
    if (dragMode != DragMode::none)
        return OverlayImage::dragging;
    if (hoverState == HoverState::overHandle)
        return OverlayImage::onHandle;
    return hoverState == HoverState::overKnob ? OverlayImage::highlighted : OverlayImage::normal;
}

bool Knob::overlayIsCurrent() const {
    return cachedLook && cachedLook->image == wantedOverlay() &&
           anglesNear(valueTurn_, cachedLook->turn, smallestVisibleTurn);
}

const Bitmap& Knob::turnedOverlay() {
    if (!overlayIsCurrent()) {
        cachedLook = {wantedOverlay(), valueTurn_};
        const Bitmap& sizing = style_.overlay(OverlayImage::normal);
        overlayCache->resizePixels(sizing.pixelWidth(), sizing.pixelHeight());
        // Each rotation starts from the style's unturned image, so no loss of quality builds up.
        // The cache has the normal overlay's size, whichever image is turned.
        overlayCache->drawRotatedCentred(style_.overlay(wantedOverlay()),
                                         static_cast<float>(valueTurn_ * radiansPerTurn));
    }
    return *overlayCache;
}

void Knob::paint(Canvas& canvas) {
    const auto back = rollover().selectBitmap(style_.backNormal(), style_.backHighlighted());
    canvas.drawBitmapAt(back.bitmap, {}, back.opacity);
    canvas.drawBitmapAt(turnedOverlay(), {});
}

void Knob::draw(Canvas& canvas, DrawVariant variant) {
    canvas.drawBitmapAt(variant == DrawVariant::highlighted ? style_.backHighlighted() : style_.backNormal(), {});
    canvas.drawBitmapAt(turnedOverlay(), {});
}

void Knob::backingScaleChanged() {
    RolloverValueControl::backingScaleChanged();
    // The cache holds pixels sized for the old scale; without a look on record the next paint
    // rebuilds it.
    cachedLook.reset();
}

void Knob::setHoverState(HoverState state) {
    if (std::exchange(hoverState, state) == state)
        return;
    // Knob and handle both count as inside, so moving between them changes the overlay but not the
    // rollover.
    setPointerInside(state != HoverState::outside);
    invalidate();
}

void Knob::mouseEnter() {
    setHoverState(HoverState::overKnob);
    RolloverValueControl::mouseEnter();
}

void Knob::mouseExit() {
    setHoverState(HoverState::outside);
    RolloverValueControl::mouseExit();
}

void Knob::mouseDown(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    RolloverValueControl::mouseDown(button, point, modifiers);
    if (!self || button != MouseButton::left || isDoubleClick(modifiers))
        return;

    setModifiers(modifiers);
    invalidate();
    if (modifierAction(modifiers).alternate) {
        jumpTo(defaultValue);
    } else if (hoverState == HoverState::overHandle) {
        dragMode = DragMode::aroundCenter;
        // Remembers how far the handle is from the grabbed point, so the value does not jump at
        // the first move. A handle at 0.20 grabbed at 0.18 keeps an offset of 0.02.
        grabOffsetTurn = positionForValue(value) - angleAtPoint(point);
    } else if (isRing()) {
        // Nothing changes until the release, which must still be on the ring for the jump to
        // happen.
        jumpArmed = true;
    } else {
        dragMode = DragMode::linear;
        lastY = point.y;
        dragMapper.beginDrag(point);
    }
}

void Knob::mouseMove(Point point, Modifiers modifiers) {
    if (dragMode == DragMode::none) {
        const bool onHandle = hitRing(point, valueTurn_, style_.hitAngleMargin);
        setHoverState(onHandle ? HoverState::overHandle : HoverState::overKnob);
        return;
    }
    setModifiers(modifiers);
    if (dragMode == DragMode::aroundCenter) {
        dragAroundCenter(point);
    } else {
        // Y grows downwards, so old minus new is positive for an upward move: from 120 to 110 is a
        // rise of 10.
        const float rise = std::exchange(lastY, point.y) - point.y;
        changeValue(ChangePhase::move, dragMapper.dragDelta(*this, point, rise, modifiers));
    }
}

void Knob::dragAroundCenter(Point point) {
    const int target = valueAtPosition(angleAtPoint(point) + grabOffsetTurn);
    // A change of more than half the steps is taken as a crossing of the gap between the arc's
    // ends. With 100 steps, going from 98 to 3 is a change of 95, which `preventJumps` discards.
    const bool crossesGap = std::abs(static_cast<double>(target) - value) > dragMapper.steps / 2.0;
    if (!(preventJumps && crossesGap))
        changeValue(ChangePhase::move, stepsTo(target));
}

void Knob::mouseUp(MouseButton button, Point point, Modifiers modifiers) {
    const SafePointer self(this);
    const bool isLeft = button == MouseButton::left;
    // The exchange comes before the hit test, so a release off the ring disarms the jump as well.
    if (isLeft && std::exchange(jumpArmed, false) && alphaAt(point) > 0)
        jumpTo(valueAtPosition(angleAtPoint(point)));
    if (self)
        RolloverValueControl::mouseUp(button, point, modifiers);
    // Releasing another button must not end a drag that the left one holds.
    if (self && isLeft) {
        setModifiers(modifier::none);
        dragMode = DragMode::none;
        invalidate();
    }
}

bool Knob::mouseWheel(WheelPhase phase, Point /*point*/, Modifiers modifiers, Point steps, Point deltas) {
    // While a drag is on, the wheel changes nothing but is still reported as handled.
    if (dragMode != DragMode::none)
        return true;
    // An arc that begins on the right-hand side runs downwards.
    const float direction = dragMapper.isCoarse() && rotation - angleRange / 2 > 0.0f ? -1.0f : 1.0f;
    if (!dragMapper.isCoarse())
        setModifiers(modifiers);
    changeValueByWheel(phase, dragMapper.wheel(phase, direction * steps.y, direction * deltas.y, modifiers));
    return true;
}

} // namespace gui
