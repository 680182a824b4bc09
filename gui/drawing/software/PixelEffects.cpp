/*
 * Holds effects that work on pixels directly: mirroring, rotation, colouring text coverage and
 * dithered colour ramps. Rotation walks the destination and looks each pixel up in the source
 * through `sampleBilinear`, in fixed point and with weights from a table built at compile time.
 * `colorCoverage` chooses among curves that are computed on its first call and only read
 * afterwards. The public functions do not depend on each other or on a call order.
 */
#include "gui/drawing/software/PixelEffects.h"

#include <array>

namespace gui {
namespace {

/// Source positions count 1/1024 pixel, and their top five fraction bits choose the bilinear weights.
constexpr int positionBits = 10;
constexpr int weightBits = 5;
constexpr int weightSteps = 1 << weightBits;

/// For the pixels (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1). They sum to 255.
using CornerWeights = std::array<std::uint8_t, 4>;

constexpr auto bilinearWeights = [] {
    std::array<std::array<CornerWeights, weightSteps>, weightSteps> table{};
    for (int i = 0; i < weightSteps; ++i) {
        for (int j = 0; j < weightSteps; ++j) {
            const int right = i * 255 / weightSteps;
            const int down = j * 255 / weightSteps;
            const int both = right * down / 255;
            // The first weight takes up the rounding, which keeps the sum at 255. For i = j = 16,
            // `right` and `down` are 127 and `both` is 63, giving 64, 64, 64 and 63.
            table[i][j] = {static_cast<std::uint8_t>(255 - right - down + both),
                           static_cast<std::uint8_t>(right - both), static_cast<std::uint8_t>(down - both),
                           static_cast<std::uint8_t>(both)};
        }
    }
    return table;
}();

/// What lies outside the source is transparent.
Pixel sampleBilinear(ConstPixelView source, std::int64_t u, std::int64_t v) {
    // The shift rounds down for negative positions too: -1 gives pixel -1, where a division would
    // give 0 and double the edge pixel.
    const std::int64_t left = u >> positionBits;
    const std::int64_t top = v >> positionBits;
    // Position -1 is let through because its right or lower neighbours may be inside. That blends
    // the source's edges into transparency.
    if (left < -1 || top < -1 || left >= source.width || top >= source.height)
        return transparentPixel;

    // Position 1536 is pixel 1 and a half: 1536 >> 5 is 48, and its low five bits give step 16 of
    // 32.
    const auto fraction = [](std::int64_t position) {
        return (position >> (positionBits - weightBits)) & (weightSteps - 1);
    };
    const CornerWeights& weights = bilinearWeights[fraction(u)][fraction(v)];
    std::array<int, pixelChannelCount> sums{};
    for (int corner = 0; corner < std::ssize(weights); ++corner) {
        const PixelPoint at{static_cast<int>(left) + corner % 2, static_cast<int>(top) + corner / 2};
        if (PixelRect{0, 0, source.width, source.height}.contains(at)) {
            for (int channel = 0; channel < pixelChannelCount; ++channel)
                sums[channel] += channelOf(source.at(at.x, at.y), channel) * toWeight(weights[corner]);
        } else {
            // A corner outside adds transparency and no colour, which is a transparent pixel in
            // premultiplied form.
            sums[transparencyChannel] += weights[corner] * fullWeight;
        }
    }
    return pixelFromChannels([&](int channel) { return sums[channel] >> 8; });
}

constexpr int brightnessSteps = 16;
using CoverageCurve = std::array<std::uint8_t, 256>;

/// Coverage by grey level, from linear for dark text to an exponent of 0.45 for white.
std::array<CoverageCurve, brightnessSteps> makeCoverageCurves() {
    constexpr double lightestExponent = 0.45;
    std::array<CoverageCurve, brightnessSteps> curves{};
    for (int brightness = 0; brightness < brightnessSteps; ++brightness) {
        // Runs from 1 at brightness 0 to 0.45 at 15. Grey 128 thus gives a coverage of 127 for
        // dark text and 186 for white.
        const double exponent = std::pow(lightestExponent, brightness / (brightnessSteps - 1.0));
        for (int grey = 0; grey <= 255; ++grey)
            curves[brightness][grey] =
                static_cast<std::uint8_t>(std::lround(255.0 * std::pow((255 - grey) / 255.0, exponent)));
    }
    return curves;
}

// Thresholds from 0 to 15/16, to be added before truncation. A value of 100.25 becomes 101 in 4 of
// each 16 pixels and 100 in the others. Coordinates must not be negative.
float ditherAt(int x, int y) {
    static constexpr std::array<std::array<float, 4>, 4> bayerMatrix{
        {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
    return bayerMatrix[y % 4][x % 4] / 16.0f;
}

} // namespace

void mirror(PixelView image, bool horizontally, bool vertically) {
    if (image.all().empty())
        return;
    for (int y = 0; horizontally && y < image.height; ++y)
        std::ranges::reverse(image.row(y));
    // Stops at half the height, as going on would swap the rows back. The middle row of an odd
    // height stays in place.
    for (int y = 0; vertically && y < image.height / 2; ++y)
        std::ranges::swap_ranges(image.row(y), image.row(image.height - 1 - y));
}

void rotate(PixelView destination, Point destinationCenter, ConstPixelView source, Point sourceCenter, float radians) {
    constexpr double unit = 1 << positionBits;
    // An infinite or NaN angle counts as no rotation, since it would make the conversions to
    // integer below meaningless.
    const double angle = std::isfinite(radians) ? radians : 0.0;
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    // The source position moves by this much for each destination pixel to the right. It is the
    // inverse rotation, so each destination pixel is written once and no holes appear. At a
    // quarter turn the steps are 0 and -1024.
    const std::int64_t uStep = std::llround(unit * cosine);
    const std::int64_t vStep = std::llround(-unit * sine);

    for (int y = 0; y < destination.height; ++y) {
        const double dy = y - static_cast<double>(destinationCenter.y);
        // The start of each row is computed afresh, so the rounding error of the steps builds up
        // over one row at most.
        auto u =
            static_cast<std::int64_t>(std::floor(unit * (dy * sine + sourceCenter.x - destinationCenter.x * cosine)));
        auto v =
            static_cast<std::int64_t>(std::floor(unit * (dy * cosine + sourceCenter.y + destinationCenter.x * sine)));
        for (int x = 0; x < destination.width; ++x, u += uStep, v += vStep)
            destination.at(x, y) = sampleBilinear(source, u, v);
    }
}

void colorCoverage(std::span<Pixel> pixels, Color color) {
    static const auto curves = makeCoverageCurves();
    // The average of the three channels is at most 255, and 255 / 16 is 15, the last curve.
    const CoverageCurve& curve = curves[(color.red + color.green + color.blue) / 3 / brightnessSteps];
    const Pixel ink = toNativeColor(color);
    for (Pixel& pixel : pixels) {
        // Only blue is read, so the input must be grey.
        const int coverage = curve[channelOf(pixel, blueChannel)];
        pixel = pixelFromChannels([&](int channel) {
            const int covered = mul255(channelOf(ink, channel), coverage);
            // The channel stores transparency, not alpha: opaque ink at coverage 100 gives 0 + 255
            // - 100 = 155.
            return channel == transparencyChannel ? covered + fullOpacity - coverage : covered;
        });
    }
}

void fillRamp(PixelView image, const PixelRect& visible, const PixelRect& extent, const ColorRamp& ramp,
              ColorRamp::Direction direction) {
    using enum ColorRamp::Direction;
    const bool alongX = direction == leftToRight || direction == rightToLeft;
    const bool forwards = direction == leftToRight || direction == topToBottom;
    const float step = 1.0f / static_cast<float>(alongX ? extent.width() : extent.height());

    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x) {
            const auto offset = static_cast<float>(alongX ? x - extent.left : y - extent.top);
            // The added 1 makes the backward ramp an exact mirror image. Over 4 pixels, forwards
            // gives 0, 0.25, 0.5 and 0.75, and backwards the same in reverse.
            const auto [red, green, blue, alpha] =
                ramp.colorAt(forwards ? offset * step : 1.0f - (offset + 1.0f) * step);
            const auto toByte = [dither = ditherAt(x, y)](float value) {
                // Even 255 plus the largest dither stays below 256, so the byte cannot wrap.
                return static_cast<std::uint8_t>(value + dither);
            };
            image.at(x, y) =
                over(toNativeColor({toByte(red), toByte(green), toByte(blue), toByte(alpha)}), image.at(x, y));
        }
    }
}

} // namespace gui
