#pragma once

#include "core/object/Property.h"
#include "core/platform/IntervalTimer.h"
#include "gui/input/Input.h"

#include <optional>

namespace gui {

class Control;

/// Turns pointer movement and wheel turns into whole steps, carrying the fractions over.
class ValueDragMapper {
public:
    /// Slow drags count for less, down to `fineFactor`. Only with 100 steps or more.
    Property<bool> acceleration{true};
    Property<float> fineFactor{0.1f};
    /// The distance that covers the whole range, unless that would make a step longer than 20.
    Property<float> dragRange{200.0f};
    /// In the whole range.
    Property<int> steps{4096};

    /// Few enough steps to be choices rather than a scale.
    bool isCoarse() const;

    void beginDrag(Point point);

    /// As `mapDelta`, but 0 while the press could still become a double click on the control.
    int dragDelta(const Control& control, Point point, float delta, Modifiers modifiers);
    int mapDelta(float delta, Modifiers modifiers);

    /// `notches` and `delta` are one axis of `Control::mouseWheel`'s steps and deltas.
    int wheel(WheelPhase phase, float notches, float delta, Modifiers modifiers);

private:
    void reset(std::optional<Point> pressPoint);
    float speedFactor(float delta);
    int wheelSteps(float notches, float delta, Modifiers modifiers);

    IntervalTimer stopwatch;
    std::optional<Point> guardPoint;
    float remainder = 0.0f;
    float wheelRemainder = 0.0f;
    int lastWheelDirection = 0;
};

} // namespace gui
