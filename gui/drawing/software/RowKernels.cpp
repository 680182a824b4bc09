/*
 * Blends and mixes rows of pixels in 16-bit lanes. Each row function hands `transformRow` a
 * kernel, which it runs on single pixels at the ends and on groups of four between them, so the
 * result does not depend on alignment. Pixels carry premultiplied colour, and their last byte is
 * transparency, not alpha: 0 is opaque. Drawing over therefore means scaling the destination by
 * the source's transparency and adding the source's colour. `fillSpan` uses the same lane
 * arithmetic one pixel at a time, because its pixels need not be adjacent.
 */
#include "gui/drawing/software/RowKernels.h"

#include <algorithm>
#include <emmintrin.h>

namespace gui {
namespace {

/// Up to four pixels as they lie in memory.
using Packed = __m128i;
/// Two pixels with each byte widened to a 16-bit lane.
using Lanes = __m128i;

constexpr std::size_t pixelsPerVector = sizeof(Packed) / sizeof(Pixel);

Lanes splat(int value) {
    return _mm_set1_epi16(static_cast<short>(value));
}
Lanes lowHalf(Packed pixels) {
    return _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
}
Lanes highHalf(Packed pixels) {
    return _mm_unpackhi_epi8(pixels, _mm_setzero_si128());
}
Packed loadOne(Pixel pixel) {
    return _mm_cvtsi32_si128(static_cast<int>(pixel));
}
Packed loadFour(const Pixel* pixels) {
    return _mm_loadu_si128(reinterpret_cast<const Packed*>(pixels));
}
// Packing saturates, so a lane that rounding pushed just above 255 becomes 255 and does not wrap
// to 0.
Pixel narrowOne(Lanes lanes) {
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
}

// Rounded a * b / 255 without a division. For 255 * 255, 65025 + 128 = 65153, plus 65153 >> 8 =
// 254 makes 65407, and >> 8 gives 255. Both factors must be at most 255, or the product overflows
// its lane. The shifts must be logical, as these sums use the top bit.
Lanes multiply255(Lanes a, Lanes b) {
    const Lanes biased = _mm_add_epi16(_mm_mullo_epi16(a, b), splat(128));
    return _mm_srli_epi16(_mm_add_epi16(biased, _mm_srli_epi16(biased, 8)), 8);
}

Lanes complement(Lanes value) {
    return _mm_sub_epi16(splat(fullOpacity), value);
}

/// Each pixel's transparency in all four of its lanes.
Lanes transparency(Lanes pixels) {
    constexpr int allFromLastLane = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, allFromLastLane), allFromLastLane);
}

// Clears the transparency lanes. The arguments run from the highest lane to the lowest, so the
// zeros fall on lanes 7 and 3.
Lanes colorOnly(Lanes pixels) {
    return _mm_and_si128(pixels, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
}

Lanes overLanes(Lanes source, Lanes destination) {
    // With the source's transparency masked out, that lane ends up as the product of both
    // transparencies. The sums fit a byte only if the colour is premultiplied.
    return _mm_add_epi8(multiply255(destination, transparency(source)), colorOnly(source));
}

Lanes overLanes(Lanes source, Lanes destination, Lanes opacity) {
    const Lanes faded = multiply255(source, opacity);
    // What the fading takes from the source must show the destination instead. An opaque source at
    // opacity 102 gives 0 + 153, so a destination value of 200 contributes 120.
    const Lanes showThrough = _mm_add_epi16(transparency(faded), complement(opacity));
    return _mm_add_epi16(multiply255(destination, showThrough), colorOnly(faded));
}

// The two weights add up to `fullWeight`, so the sum fits an unsigned lane and the shift brings it
// back to a byte.
Lanes mixLanes(Lanes first, Lanes second, int weight) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(first, splat(fullWeight - weight)), _mm_mullo_epi16(second, splat(weight))), 8);
}

/// destination[i] = kernel(inputs[i]...): singly up to a 16-byte boundary, then by fours, then singly again.
template <typename Kernel, typename... Inputs>
void transformRow(std::span<Pixel> destination, Kernel kernel, const Inputs*... inputs) {
    const auto doOne = [&](std::size_t i) { destination[i] = narrowOne(kernel(lowHalf(loadOne(inputs[i]))...)); };
    const auto isAligned = [&](std::size_t i) {
        return reinterpret_cast<std::uintptr_t>(&destination[i]) % sizeof(Packed) == 0;
    };

    std::size_t i = 0;
    // The aligned store below faults on any other address. With 11 pixels starting 8 bytes past a
    // boundary, 2 are done singly, 8 by fours and 1 singly.
    for (; i < destination.size() && !isAligned(i); ++i)
        doOne(i);
    for (; i + pixelsPerVector <= destination.size(); i += pixelsPerVector) {
        // Both halves are computed before the store, so the destination can also be an input, as
        // the blending functions have it.
        const Lanes low = kernel(lowHalf(loadFour(inputs + i))...);
        const Lanes high = kernel(highHalf(loadFour(inputs + i))...);
        _mm_store_si128(reinterpret_cast<Packed*>(&destination[i]), _mm_packus_epi16(low, high));
    }
    for (; i < destination.size(); ++i)
        doOne(i);
}

} // namespace

void blendRow(std::span<Pixel> destination, std::span<const Pixel> source) {
    const auto kernel = [](Lanes above, Lanes below) { return overLanes(above, below); };
    transformRow(destination, kernel, source.data(), destination.data());
}

void blendRow(std::span<Pixel> destination, std::span<const Pixel> source, int opacity) {
    const auto kernel = [opacity](Lanes above, Lanes below) { return overLanes(above, below, splat(opacity)); };
    transformRow(destination, kernel, source.data(), destination.data());
}

void blendRowMasked(std::span<Pixel> destination, std::span<const Pixel> source, std::span<const Pixel> mask,
                    int opacity) {
    const auto kernel = [opacity](Lanes above, Lanes below, Lanes masking) {
        // Only the mask's alpha counts, not its colour. Alpha 128 at opacity 128 gives 64.
        return overLanes(above, below, multiply255(complement(transparency(masking)), splat(opacity)));
    };
    transformRow(destination, kernel, source.data(), destination.data(), mask.data());
}

void mixRow(std::span<Pixel> destination, std::span<const Pixel> first, std::span<const Pixel> second, int amount) {
    const auto kernel = [weight = toWeight(amount)](Lanes a, Lanes b) { return mixLanes(a, b, weight); };
    transformRow(destination, kernel, first.data(), second.data());
}

void fillRow(std::span<Pixel> destination, Pixel color) {
    // An opaque colour hides what is beneath, so storing it gives the same result without reading.
    if (transparencyOf(color) == 0) {
        std::ranges::fill(destination, color);
        return;
    }
    const Lanes above = lowHalf(_mm_set1_epi32(static_cast<int>(color)));
    transformRow(
        destination, [above](Lanes below) { return overLanes(above, below); }, destination.data());
}

void fillSpan(PixelLine line, int from, int to, SpanStop first, SpanStop second) {
    if (first.color == transparentPixel && second.color == transparentPixel)
        return;
    const Lanes firstLanes = lowHalf(loadOne(first.color));
    const Lanes secondLanes = lowHalf(loadOne(second.color));
    const auto put = [line](int i, Lanes color) { line[i] = narrowOne(overLanes(color, lowHalf(loadOne(line[i])))); };
    // Equal stops need no mixing, and this also covers stops at the same position.
    if (first.color == second.color) {
        for (int i = from; i < to; ++i)
            put(i, firstLanes);
        return;
    }

    // The amount of the second colour, in 8.16 fixed point.
    constexpr int fractionBits = 16;
    // At least 1 as divisor guards against stops that coincide or are reversed. For stops at 0 and
    // 100 the step is 167116, and pixel 50 gets 50 * 167116 >> 16 = 127.
    const std::int64_t step = (fullOpacity << fractionBits) / std::max(second.position - first.position, 1);
    for (int i = from; i < to; ++i) {
        // Pixels outside the two stops keep the nearer stop's colour. The product needs 64 bits,
        // since short spans have large steps.
        const auto amount = std::clamp<std::int64_t>(((i - first.position) * step) >> fractionBits, 0, fullOpacity);
        put(i, mixLanes(firstLanes, secondLanes, toWeight(static_cast<int>(amount))));
    }
}

} // namespace gui
