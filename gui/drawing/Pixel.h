#pragma once

#include "gui/Color.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gui {

/// 0xTTRRGGBB: premultiplied colour, and in the top byte the transparency T = 255 - alpha.
///
/// With T in place of alpha, drawing one pixel over another is a multiply and an add in every channel. In memory the
/// bytes are blue, green, red, T: the order of a Windows DIB and of GL_BGRA.
using Pixel = std::uint32_t;

inline constexpr Pixel transparentPixel = 0xFF000000;
inline constexpr Pixel colorBits = 0x00FFFFFF;

enum PixelChannel { blueChannel, greenChannel, redChannel, transparencyChannel, pixelChannelCount };

constexpr int channelOf(Pixel pixel, int channel) {
    return static_cast<int>((pixel >> (8 * channel)) & 0xFF);
}
constexpr int transparencyOf(Pixel pixel) {
    return channelOf(pixel, transparencyChannel);
}

/// The pixel whose four bytes are `byteAt(channel)`, each in 0..255.
template <typename ByteAt>
constexpr Pixel pixelFromChannels(ByteAt byteAt) {
    return static_cast<Pixel>(byteAt(blueChannel)) | static_cast<Pixel>(byteAt(greenChannel)) << 8 |
           static_cast<Pixel>(byteAt(redChannel)) << 16 | static_cast<Pixel>(byteAt(transparencyChannel)) << 24;
}

/// Premultiplies.
constexpr Pixel toNativeColor(Color color) {
    return Pixel{mul255(color.blue, color.alpha)} | Pixel{mul255(color.green, color.alpha)} << 8 |
           Pixel{mul255(color.red, color.alpha)} << 16 | static_cast<Pixel>(fullOpacity - color.alpha) << 24;
}

/// Undoes the premultiplication, rounding down.
constexpr Color fromNativeColor(Pixel pixel) {
    const int alpha = fullOpacity - transparencyOf(pixel);
    const auto straight = [&](int channel) {
        const int value = channelOf(pixel, channel);
        return static_cast<std::uint8_t>(alpha == 0 ? value : value >= alpha ? 255 : value * 255 / alpha);
    };
    return {straight(redChannel), straight(greenChannel), straight(blueChannel), static_cast<std::uint8_t>(alpha)};
}

/// `source` drawn over `destination`.
constexpr Pixel over(Pixel source, Pixel destination) {
    return pixelFromChannels([&](int channel) {
        return (mul255(channelOf(destination, channel), transparencyOf(source)) +
                channelOf(source & colorBits, channel)) &
               0xFF;
    });
}

/// The weight that takes all of a pixel in `mix`.
inline constexpr int fullWeight = 256;

/// Stretches 0..255 to 0..`fullWeight`.
constexpr int toWeight(int amount) {
    return amount + (amount >> 7);
}

/// From `first` at weight 0 to `second` at `fullWeight`, rounding down.
constexpr Pixel mix(Pixel first, Pixel second, int weight) {
    return pixelFromChannels([&](int channel) {
        return (channelOf(first, channel) * (fullWeight - weight) + channelOf(second, channel) * weight) >> 8;
    });
}

/// Borrowed pixels: rows back to back, the top one first.
template <typename P>
struct BasicPixelView {
    P* pixels = nullptr;
    int width = 0;
    int height = 0;

    P& at(int x, int y) const { return pixels[static_cast<std::ptrdiff_t>(y) * width + x]; }
    std::span<P> run(int x, int y, int length) const { return {&at(x, y), static_cast<std::size_t>(length)}; }
    std::span<P> row(int y) const { return run(0, y, width); }
    std::span<P> all() const { return {pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)}; }
};

using PixelView = BasicPixelView<Pixel>;
using ConstPixelView = BasicPixelView<const Pixel>;

} // namespace gui
