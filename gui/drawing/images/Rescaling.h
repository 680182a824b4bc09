#pragma once

#include "gui/drawing/Pixel.h"

/// Each of these fills all of `destination` from a `source` that is not empty.
namespace gui {

/// The average of each 2 by 2 block. The source is exactly twice the size.
void halve(PixelView destination, ConstPixelView source);

void resampleNearest(PixelView destination, ConstPixelView source);

/// Turns every four columns and rows into three. Where an edge runs through the middle of a group, the middle sample
/// moves to one side of it, so that lines and borders stay sharp.
void resampleFourToThree(PixelView destination, ConstPixelView source);

} // namespace gui
