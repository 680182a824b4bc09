#pragma once

#include "gui/Geometry.h"
#include "gui/drawing/ColorRamp.h"
#include "gui/drawing/Pixel.h"

namespace gui {

void mirror(PixelView image, bool horizontally, bool vertically);

/// Overwrites `destination` with `source` turned clockwise, sampled bilinearly. The centres are in pixels.
void rotate(PixelView destination, Point destinationCenter, ConstPixelView source, Point sourceCenter, float radians);

/// Turns black ink on white into `color` on transparent. Light colours are thickened, since light text on a dark
/// ground looks thinner than it is.
void colorCoverage(std::span<Pixel> pixels, Color color);

/// Draws the `visible` part of a ramp that spans `extent`, with an ordered dither against banding.
void fillRamp(PixelView image, const PixelRect& visible, const PixelRect& extent, const ColorRamp& ramp,
              ColorRamp::Direction direction);

} // namespace gui
