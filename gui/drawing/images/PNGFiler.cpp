/*
 * Decodes a PNG stream into a bitmap, row by row. One chunk reader serves all steps in file order:
 * the header is checked, the chunks before the image data are searched for a gamma, and then the
 * inflater draws compressed bytes through the same reader, from one IDAT chunk to the next. Each
 * inflated row is unfiltered with the help of the row above, gamma-corrected and stored. Data that
 * a step cannot accept ends the decoding with `EBitmap`.
 */
#include "gui/drawing/images/PNGFiler.h"

#include "gui/drawing/Bitmap.h"

#include <array>
#include <atomic>
#include <istream>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace gui {
namespace {

using Byte = std::uint8_t;
using GammaTable = std::array<Byte, 256>;

// Atomic, so it may be set while another thread decodes. An image reads it once and keeps that
// value for all its rows.
std::atomic<float> gammaFactor{1.0f};

[[noreturn]] void refuseAsInvalid() {
    throw EBitmap("Invalid PNG image");
}

// Consumes the eight bytes. `createFiler` and `read` both call it, so the stream must be put back
// in between. A stream that is too short gives false.
bool readSignature(std::istream& stream) {
    constexpr std::string_view signature{"\x89PNG\r\n\x1A\n"};
    std::array<char, signature.size()> start{};
    return stream.read(start.data(), start.size()) && std::ranges::equal(start, signature);
}

/// Walks the chunks that follow the signature, and never reads beyond the current one. Checksums are skipped.
class ChunkReader {
public:
    // The walk begins at the stream's current position, just after the signature. Finding the end
    // leaves the stream there, which does no harm because `advance` seeks before it reads.
    explicit ChunkReader(std::istream& source) : stream(source), nextChunk(source.tellg()) {
        streamEnd = stream.seekg(0, std::ios::end).tellg();
    }

    void advance() {
        constexpr int headerBytes = 8;
        constexpr int checksumBytes = 4;
        stream.seekg(nextChunk);
        // `read` grants no more than `remaining`, so the header's eight bytes are allowed first
        // and the data's length afterwards.
        remaining = headerBytes;
        const std::uint32_t length = readNumber();
        read(type);
        remaining = length;
        // A chunk with 13 bytes of data puts the next one 8 + 13 + 4 = 25 bytes on. The sum is
        // 64-bit, so even the largest 32-bit length cannot wrap it.
        nextChunk += headerBytes + remaining + checksumBytes;
        if (nextChunk > streamEnd)
            refuseAsInvalid();
    }

    bool is(std::string_view name) const { return std::ranges::equal(type, name); }
    std::int64_t bytesLeftInChunk() const { return remaining; }
    // `nextChunk` is already past the current chunk, so that chunk's unread bytes are added back.
    std::int64_t bytesLeftInStream() const { return streamEnd - nextChunk + remaining; }

    void read(std::span<Byte> bytes) {
        if (std::ssize(bytes) > remaining || !stream.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
            refuseAsInvalid();
        remaining -= std::ssize(bytes);
    }

    std::uint32_t readNumber() {
        std::array<Byte, sizeof(std::uint32_t)> bigEndian{};
        read(bigEndian);
        std::uint32_t number = 0;
        for (const Byte byte : bigEndian)
            number = number << 8 | byte;
        return number;
    }

private:
    std::istream& stream;
    std::int64_t nextChunk;
    std::int64_t streamEnd = 0;
    std::int64_t remaining = 0;
    std::array<Byte, 4> type{};
};

/// The inflated contents of the run of IDAT chunks that starts at the reader's current chunk.
class Inflater {
public:
    // The zeroed `state` gives zlib its default allocators and no input, so the first `inflate`
    // leads to a refill.
    explicit Inflater(ChunkReader& source) : chunks(source) {
        if (inflateInit(&state) != Z_OK)
            refuseAsInvalid();
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&state); }

    // Fills all of `bytes` or throws. Z_BUF_ERROR only means that zlib could make no progress, so
    // with no input left it is the signal to fetch more. The end of the compressed data is
    // accepted only when it also completes the request.
    void read(std::span<Byte> bytes) {
        state.next_out = bytes.data();
        state.avail_out = static_cast<uInt>(bytes.size());
        while (state.avail_out > 0) {
            // Input is fetched only once zlib has nothing more to give without it.
            const int result = inflate(&state, Z_SYNC_FLUSH);
            if (result == Z_BUF_ERROR && state.avail_in == 0)
                refill();
            else if (result != Z_OK && (result != Z_STREAM_END || state.avail_out > 0))
                refuseAsInvalid();
        }
    }

private:
    static constexpr std::int64_t portionBytes = 1024;

    void refill() {
        // A loop, since an IDAT chunk may be empty. Once the current chunk is used up, the next
        // must be another IDAT.
        while (chunks.bytesLeftInChunk() == 0) {
            chunks.advance();
            if (!chunks.is("IDAT"))
                refuseAsInvalid();
        }
        const auto portion = std::span(input).first(std::min(chunks.bytesLeftInChunk(), portionBytes));
        chunks.read(portion);
        // zlib reads straight from `input`, which is overwritten only after `avail_in` has dropped
        // to 0.
        state.next_in = portion.data();
        state.avail_in = static_cast<uInt>(portion.size());
    }

    ChunkReader& chunks;
    z_stream state{};
    std::array<Byte, portionBytes> input{};
};

constexpr std::size_t rgbBytes = 3;
constexpr std::size_t rgbaBytes = 4;

struct Header {
    int width;
    int height;
    std::size_t bytesPerPixel;

    std::size_t rowBytes() const { return bytesPerPixel * static_cast<std::size_t>(width); }
};

Header readHeader(ChunkReader& chunks) {
    constexpr Byte supportedDepth = 8;
    constexpr Byte rgbType = 2;
    constexpr Byte rgbaType = 6;

    chunks.advance();
    if (!chunks.is("IHDR"))
        refuseAsInvalid();
    // A size of 2^31 or more turns negative here, and the check below refuses it.
    const auto width = static_cast<std::int32_t>(chunks.readNumber());
    const auto height = static_cast<std::int32_t>(chunks.readNumber());
    std::array<Byte, 5> format{};
    chunks.read(format);
    const auto [depth, colorType, compression, filterMethod, interlace] = format;
    if (width < 1 || height < 1 || depth != supportedDepth || (colorType != rgbType && colorType != rgbaType) ||
        compression != 0 || filterMethod != 0 || interlace != 0)
        throw EBitmap("Unsupported PNG format");
    const Header header{width, height, colorType == rgbType ? rgbBytes : rgbaBytes};

    // A damaged size must not get its memory: deflate cannot pack more tightly than this.
    constexpr std::int64_t highestCompression = 1032;
    // Dividing by the height avoids a product of width and height that might overflow. With 1000
    // bytes left and a height of 100, a row may have 1000 * 1032 / 100 = 10320 bytes: an RGB width
    // of 3440 passes and 3441 does not.
    if (static_cast<std::int64_t>(header.rowBytes()) > chunks.bytesLeftInStream() * highestCompression / height)
        refuseAsInvalid();
    return header;
}

/// Reads on to the first IDAT chunk, and returns the gamma exponent that the chunks before it ask for.
float readGammaExponent(ChunkReader& chunks) {
    constexpr float displayGamma = 0.45454544f;
    constexpr float defaultExponent = 1.0101010f; // a file gamma of 0.45
    constexpr float gammaUnit = 0.00001f;

    std::optional<float> exponent;
    // Stops with the reader at the start of the first IDAT chunk's data, where the inflater takes
    // over.
    for (chunks.advance(); !chunks.is("IDAT"); chunks.advance()) {
        if (chunks.is("IEND"))
            refuseAsInvalid();
        // The chunk holds the gamma times 100000, and the first such chunk counts. 45455 gives an
        // exponent of about 1, and 100000 one of about 0.45, which brightens the image.
        if (chunks.is("gAMA") && !exponent)
            exponent = displayGamma / (static_cast<float>(chunks.readNumber()) * gammaUnit);
    }
    return exponent.value_or(defaultExponent) * gammaFactor;
}

// The two ends stay at 0 and 255 whatever the exponent; values between are rounded down. With an
// exponent of 0.4545, 128 becomes 186.
GammaTable makeGammaTable(float exponent) {
    GammaTable table{};
    for (int i = 1; i < 255; ++i)
        table[i] = static_cast<Byte>(255.0f * std::min(1.0f, std::pow(static_cast<float>(i) / 255.0f, exponent)));
    table.back() = 255;
    return table;
}

enum class RowFilter : Byte { none, sub, up, average, paeth };

// Picks the neighbour nearest to the estimate; on a tie left goes before above, and above before
// aboveLeft, as PNG prescribes. For 10, 20 and 12 the estimate is 18 and the distances are 8, 2
// and 6, so above is taken.
int paethPredictor(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const auto distance = [estimate](int value) { return std::abs(estimate - value); };
    if (distance(left) <= distance(above) && distance(left) <= distance(aboveLeft))
        return left;
    return distance(above) <= distance(aboveLeft) ? above : aboveLeft;
}

// Works in place from left to right, so the left neighbour is already restored when it is used.
// `rowAbove` must be restored too. The first pixel has no left neighbours, and zeros replace them.
// Sums wrap to a byte, as PNG's filters require: 200 + 100 is stored as 44.
void unfilter(RowFilter filter, std::span<Byte> row, std::span<const Byte> rowAbove, std::size_t bytesPerPixel) {
    const auto add = [&](auto predictor) {
        for (std::size_t i = 0; i < bytesPerPixel; ++i)
            row[i] = static_cast<Byte>(row[i] + predictor(0, rowAbove[i], 0));
        for (std::size_t i = bytesPerPixel; i < row.size(); ++i)
            row[i] =
                static_cast<Byte>(row[i] + predictor(row[i - bytesPerPixel], rowAbove[i], rowAbove[i - bytesPerPixel]));
    };
    switch (filter) {
    case RowFilter::sub:
        add([](int left, int, int) { return left; });
        break;
    case RowFilter::up:
        add([](int, int above, int) { return above; });
        break;
    case RowFilter::average:
        add([](int left, int above, int) { return (left + above) / 2; });
        break;
    case RowFilter::paeth:
        add([](int left, int above, int aboveLeft) { return paethPredictor(left, above, aboveLeft); });
        break;
    default:
        break;
    }
}

} // namespace

void PNGFiler::setGammaFactor(float factor) {
    gammaFactor = factor;
}

void PNGFiler::read(std::istream& stream) {
    if (!readSignature(stream))
        throw EBitmap("Invalid PNG signature");
    ChunkReader chunks(stream);
    const Header header = readHeader(chunks);
    bitmap.resizePixels(header.width, header.height);
    // Must come before the inflater is used, because it moves the reader on to the image data.
    const GammaTable gamma = makeGammaTable(readGammaExponent(chunks));

    Inflater inflater(chunks);
    // Each row starts with the type of its filter.
    std::vector<Byte> line(1 + header.rowBytes());
    // Starts as zeros, which the filters expect above the first row.
    std::vector<Byte> lineAbove(line.size());
    std::vector<Color> colors(static_cast<std::size_t>(header.width));
    bool sawTransparency = false;
    for (int y = 0; y < header.height; ++y) {
        inflater.read(line);
        const auto row = std::span(line).subspan(1);
        unfilter(RowFilter{line.front()}, row, std::span(lineAbove).subspan(1), header.bytesPerPixel);
        for (std::size_t x = 0; x < colors.size(); ++x) {
            const auto pixel = row.subspan(x * header.bytesPerPixel, header.bytesPerPixel);
            const Byte alpha = pixel.size() == rgbaBytes ? pixel.back() : Byte{fullOpacity};
            // The gamma goes into `colors` only: `line` must keep its raw samples, from which the
            // next row is predicted. Alpha is not corrected.
            colors[x] = {gamma[pixel[0]], gamma[pixel[1]], gamma[pixel[2]], alpha};
            sawTransparency |= alpha < fullOpacity;
        }
        bitmap.storeRow(y, colors);
        // The restored row becomes the row above, and the older buffer is overwritten by the next
        // read.
        std::swap(line, lineAbove);
    }
    bitmap.hasTransparency = sawTransparency;
}

std::unique_ptr<BitmapFiler> PNGFilerFactory::createFiler(Bitmap& bitmap, std::istream& stream) const {
    return readSignature(stream) ? std::make_unique<PNGFiler>(bitmap) : nullptr;
}

} // namespace gui
