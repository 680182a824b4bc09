/*
 * Encodes a picture as a PNG in memory, taking each pixel from a function, and hands the bytes to
 * the ScopedResource member, which lives as long as the image object. The pixels are laid out in
 * rows and deflated, and each part is then wrapped as a chunk with its length and checksum.
 */
#include "tests/support/gui/ScopedImage.h"

#include <zlib.h>

namespace standIn {

namespace {

// Four bytes, the highest first: 300 gives 0, 0, 1, 44.
std::string bigEndian(std::size_t number) {
    return {static_cast<char>(number >> 24), static_cast<char>(number >> 16), static_cast<char>(number >> 8),
            static_cast<char>(number)};
}

const Bytef* bytesOf(const std::string& text) {
    return reinterpret_cast<const Bytef*>(text.data());
}

std::string chunk(const std::string& type, const std::string& content) {
    // PNG's checksum covers the type and the content, but not the length before them.
    const std::string checked = type + content;
    return bigEndian(content.size()) + checked +
           bigEndian(crc32(0, bytesOf(checked), static_cast<uInt>(checked.size())));
}

std::string deflated(const std::string& plain) {
    // Starts as the upper bound for the buffer; compress replaces it with the real length, to
    // which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, bytesOf(plain), static_cast<uLong>(plain.size()));
    packed.resize(size);
    return packed;
}

std::string encodePng(int width, int height, const std::function<gui::Color(int, int)>& colorAt) {
    constexpr char unfiltered = 0;
    const std::string eightBitRgba{8, 6, 0, 0, 0};
    std::string rows;
    for (int y = 0; y < height; ++y) {
        // PNG wants a filter byte before each row, so a row of 3 pixels takes 1 + 3 * 4 = 13
        // bytes.
        rows += unfiltered;
        for (int x = 0; x < width; ++x) {
            const gui::Color color = colorAt(x, y);
            for (const std::uint8_t channel : {color.red, color.green, color.blue, color.alpha})
                rows += static_cast<char>(channel);
        }
    }
    const std::string size = bigEndian(static_cast<std::size_t>(width)) + bigEndian(static_cast<std::size_t>(height));
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", size + eightBitRgba) + chunk("IDAT", deflated(rows)) + chunk("IEND", {});
}

} // namespace

ScopedImage::ScopedImage(const std::string& fileName, int width, int height,
                         const std::function<gui::Color(int, int)>& colorAt)
    : resource(fileName, encodePng(width, height, colorAt)) {}

ScopedImage::ScopedImage(const std::string& fileName, int width, int height, gui::Color color)
    : ScopedImage(fileName, width, height, [color](int, int) { return color; }) {}

} // namespace standIn
