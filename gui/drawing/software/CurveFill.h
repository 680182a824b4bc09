#pragma once

#include "gui/drawing/CurveSampler.h"
#include "gui/drawing/Pixel.h"

namespace gui {

/// Draws a curve fill. Writes only within `placement.visible`, which must lie inside the image.
void fillCurves(PixelView image, const Gradient& gradient, const CurvePlacement& placement, int opacity);

/// Draws an anti-aliased line. Writes only within `clip`, which must lie inside the image.
void strokeLine(PixelView image, const PixelRect& clip, const StraightLine& line, Color color);

} // namespace gui
