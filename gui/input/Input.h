#pragma once

#include "gui/Geometry.h"

#include <cmath>
#include <limits>

namespace gui {

enum class MouseButton { left, right };

/// The keys and buttons held during a pointer event: a set of the bits in `modifier`.
using Modifiers = unsigned;

namespace modifier {
inline constexpr Modifiers none = 0;
inline constexpr Modifiers shift = 1;
inline constexpr Modifiers alt = 2;
inline constexpr Modifiers control = 4;
inline constexpr Modifiers leftButton = 8;
inline constexpr Modifiers rightButton = 16;
inline constexpr Modifiers middleButton = 32;
/// The press is the second one of a left double click.
inline constexpr Modifiers doubleClick = 64;
/// A further key that can select a drag action. No Windows keyboard has it.
inline constexpr Modifiers extraKey = 128;
inline constexpr Modifiers windowsKey = 256;
} // namespace modifier

/// Wheel turns that follow each other closely form one gesture.
enum class WheelPhase { begin, scroll, end };

enum class WheelAxis { horizontal, vertical };

/// Whether a wheel's step or delta is more than rounding noise.
inline bool isNoticeable(float wheelAmount) {
    return std::abs(wheelAmount) > std::numeric_limits<float>::epsilon();
}

/// A release here ends a press without a click.
inline constexpr Point outsideEveryControl{-1.0f, -1.0f};

struct TouchEvent {
    enum class Phase { begin, move, end, cancel };

    /// `capturing` keeps the control it began on; the last two act like a drag with that key held.
    enum class Kind { plain, capturing, withShift, withControl };

    Phase phase = Phase::begin;
    bool ignored = false;
    int contacts = 1;
    Kind kind = Kind::plain;
    double timeSeconds = 0.0;
};

/// A pointer that moved less than this on both axes counts as resting.
inline bool pointerMovedAway(Point from, Point to) {
    constexpr float slack = 4.0f;
    return std::abs(to.x - from.x) > slack || std::abs(to.y - from.y) > slack;
}

} // namespace gui
