#pragma once

#include <cstdint>

namespace gui {

/// The alpha or opacity that hides what lies beneath.
inline constexpr int fullOpacity = 255;

/// a * b / 255 rounded to nearest, for a and b in 0..255.
constexpr std::uint8_t mul255(int a, int b) {
    const auto biased = static_cast<std::uint32_t>(a * b + 128);
    return static_cast<std::uint8_t>((biased + (biased >> 8)) >> 8);
}

/// Eight bits a channel, not premultiplied. The default is transparent black.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    /// This colour with its alpha multiplied by `opacity` (0..255).
    [[nodiscard]] constexpr Color faded(int opacity) const { return {red, green, blue, mul255(alpha, opacity)}; }

    friend constexpr bool operator==(Color, Color) = default;
};

} // namespace gui
