#pragma once

#include "gui/drawing/Pixel.h"

/// The inner loops of software drawing, in SSE2. Inputs are at least as long as the destination, and opacities and
/// amounts run from 0 to 255.
namespace gui {

/// `source` over `destination`.
void blendRow(std::span<Pixel> destination, std::span<const Pixel> source);

/// `source` over `destination`, at an opacity.
void blendRow(std::span<Pixel> destination, std::span<const Pixel> source, int opacity);

/// `source` over `destination`, at an opacity times the alpha of `mask`.
void blendRowMasked(std::span<Pixel> destination, std::span<const Pixel> source, std::span<const Pixel> mask,
                    int opacity);

/// From `first` at amount 0 to `second` at 255.
void mixRow(std::span<Pixel> destination, std::span<const Pixel> first, std::span<const Pixel> second, int amount);

/// One colour over every pixel.
void fillRow(std::span<Pixel> destination, Pixel color);

/// A row or a column of an image: pixel i is `start[i * stride]`.
struct PixelLine {
    Pixel* start;
    std::ptrdiff_t stride;

    Pixel& operator[](int index) const { return start[index * stride]; }
};

/// A colour at a position along a `PixelLine`.
struct SpanStop {
    Pixel color;
    int position;
};

/// Draws the gradient between two stops over the pixels `from` to `to` (exclusive).
void fillSpan(PixelLine line, int from, int to, SpanStop first, SpanStop second);

} // namespace gui
