/*
 * Converts between levels and pixel positions along one axis for the displays derived from it. The
 * two conversions undo each other as long as the scale or the range has extent.
 */
#include "editor/displays/LevelDisplay.h"

#include <cmath>
#include <limits>

LevelDisplay::LevelDisplay(gui::UserInterface& userInterface, gui::Animator* frameSource)
    : Control(userInterface), PolledDisplay(frameSource) {}

float LevelDisplay::levelToPosition(float level) const {
    if (levelDomain == LevelDomain::scale)
        return isVertical() ? zeroPosition - level * pixelsPerUnit : zeroPosition + level * pixelsPerUnit;

    const float span = topLevel - bottomLevel;
    // For a height of 101 and a range of -1 to 1, level 0 rises 100 * 1 / 2 = 50 pixels.
    const float rise = span != 0.0f ? lastPosition() * (level - bottomLevel) / span : 0.0f;
    return isVertical() ? lastPosition() - rise : rise;
}

float LevelDisplay::positionToLevel(float position) const {
    if (levelDomain == LevelDomain::scale)
        return (isVertical() ? zeroPosition - position : position - zeroPosition) / pixelsPerUnit;

    if (lastPosition() <= 0.0f)
        return bottomLevel;
    const float change = (topLevel - bottomLevel) * position / lastPosition();
    return isVertical() ? topLevel - change : bottomLevel + change;
}

bool LevelDisplay::levelsDiffer(float a, float b) {
    // From a magnitude of 2 upwards, neighbouring floats lie further apart than this, so any
    // change counts there. NaN counts as no difference.
    return std::abs(a - b) > std::numeric_limits<float>::epsilon();
}

void LevelDisplay::propertyChanged(AbstractProperty& property) {
    Control::propertyChanged(property);
    if (isOneOf(property, pixelsPerUnit, zeroPosition, enabled, levelDomain, bottomLevel, topLevel))
        invalidate();
}
