/*
 * Builds PNG files in memory and checks how a bitmap decodes, refuses, reloads and rescales them.
 * Small helpers assemble bytes into chunks and chunks into files, so a test can break one detail
 * at a time. The fixture's decode feeds such a file to one shared bitmap and turns a refusal into
 * its message. The later tests use the same bitmap with image resources and changing device
 * scales.
 */
#include "core/resources/Resources.h"
#include "gui/drawing/images/PNGFiler.h"
#include "tests/gui/drawing/TestBitmap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <sstream>

namespace gui {
namespace {

using namespace std::string_literals;
using Values = std::vector<int>;

// Keeps the low eight bits of each value, which bigEndian relies on when it passes shifted numbers
// without masking them.
std::string bytesOf(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

std::string bigEndian(std::size_t value) {
    const auto number = static_cast<int>(value);
    return bytesOf({number >> 24, number >> 16, number >> 8, number});
}

// The four dashes stand where PNG keeps the chunk's checksum. The decoder does not compare it; one
// that did would refuse the images built here.
std::string chunk(const std::string& type, const std::string& data = {}) {
    return bigEndian(data.size()) + type + data + "----";
}

std::string deflated(const std::string& bytes) {
    // compress needs room for the worst case and then sets size to the length really used, so the
    // rest is cut off afterwards.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    return packed.substr(0, size);
}

constexpr int rgb = 2, rgba = 6;

std::string header(int width, int height, int colorType = rgb, int depth = 8, int interlace = 0) {
    return "\x89PNG\r\n\x1A\n"s +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + bytesOf({depth, colorType, 0, 0, interlace}));
}

/// A gamma at which the decoder changes no value.
const std::string neutralGamma = chunk("gAMA", bigEndian(45455));

/// An opaque grey image, one list to a row.
std::string greyImage(const std::vector<Values>& rows) {
    std::string data;
    for (const Values& row : rows) {
        // Each row starts with its filter byte; 0 stores the values as they are.
        data += '\0';
        for (const int value : row)
            data += bytesOf({value, value, value});
    }
    return header(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())) + neutralGamma +
           chunk("IDAT", deflated(data)) + chunk("IEND");
}

class ImageFile : public testing::Test {
protected:
    /// The refusal, or nothing.
    std::string decode(const std::string& file) {
        // Only EBitmap is turned into text. Any other exception escapes and fails the test.
        std::istringstream stream(file);
        try {
            bitmap.readData(stream);
            return {};
        } catch (const EBitmap& error) {
            return error.what();
        }
    }

    DeviceBacking backing;
    TestBitmap bitmap{backing};
};

TEST_F(ImageFile, UndoesEachRowFilterAcrossSplitChunks) {
    const auto grey = [](int filter, int first, int second) {
        return bytesOf({filter, first, first, first, second, second, second});
    };
    const std::string packed =
        deflated(grey(0, 10, 20) + grey(1, 30, 250) + grey(2, 5, 6) + grey(3, 1, 2) + grey(4, 100, 3) + grey(9, 7, 8));
    // The compressed stream is split after 9 bytes with an empty chunk between, so inflating has
    // to carry on across chunks. There is no IEND; decoding is done once the rows are complete.
    ASSERT_EQ(decode(header(2, 6) + chunk("tEXt", "skipped") + neutralGamma + chunk("IDAT", packed.substr(0, 9)) +
                     chunk("IDAT") + chunk("IDAT", packed.substr(9))),
              "");
    // Sums wrap at 256: 250 + 30 = 24 in the second row. The average row gives 1 + 35 / 2 = 18,
    // then 2 + (18 + 30) / 2 = 26. In the Paeth row 118 + 8 = 126 is nearest to the left value, so
    // 3 + 118 = 121. The unknown filter 9 leaves its row unchanged.
    const std::vector<Values> expected{{10, 20}, {30, 24}, {35, 30}, {18, 26}, {118, 121}, {7, 8}};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(bitmap.rowOf(y, &Color::green), expected[y]) << y;
    EXPECT_FALSE(bitmap.hasTransparency);
    EXPECT_EQ(bitmap.updateCount, 1);
}

TEST_F(ImageFile, CorrectsColourButNotAlphaForGamma) {
    const auto pixel = [](int alpha) { return chunk("IDAT", deflated(bytesOf({0, 128, 255, 0, alpha}))); };
    ASSERT_EQ(decode(header(1, 1, rgba) + pixel(255)), "");
    // Without a gamma chunk the default differs slightly from the neutral one, so 128 becomes 127.
    // Transparency follows the alpha values found, not the colour type.
    EXPECT_EQ(bitmap.pixelAt(0, 0), (Color{127, 255, 0, 255}));
    EXPECT_FALSE(bitmap.hasTransparency);

    ASSERT_EQ(decode(header(1, 1, rgba) + chunk("gAMA", bigEndian(22727)) + pixel(128)), "");
    // Half the neutral gamma squares the value: (128 / 255)^2 * 255 = 64, while alpha stays 128.
    // Stored words are compared because reading a premultiplied colour back can round it.
    EXPECT_EQ(bitmap.words()[0], toNativeColor({64, 255, 0, 128}));
    EXPECT_TRUE(bitmap.hasTransparency);
}

TEST_F(ImageFile, SaysWhyItRefusesAFile) {
    const std::string invalid = "Invalid PNG image", unsupported = "Unsupported PNG format";
    // Two rows of one filter byte and two three-byte pixels make 14 bytes, just enough for 2 by 2
    // and too few for 2 by 3.
    const std::string packed = deflated(std::string(14, '\0'));
    const std::string data = chunk("IDAT", packed);
    // Header faults count as unsupported, while broken structure or data is invalid. The length
    // 0xFFFFFFF4 is -12 as a signed number, the size of a chunk's own framing, so skipping by it
    // would return to the same chunk without end. Data chunks must also follow one another
    // directly.
    const std::pair<std::string, std::string> cases[]{
        {header(2, 2) + data, ""},
        {"GIF89a", "Unknown file format"},
        {header(2, 2, 0) + data, unsupported},
        {header(2, 2, 3) + data, unsupported},
        {header(2, 2, rgb, 16) + data, unsupported},
        {header(2, 2, rgb, 8, 1) + data, unsupported},
        {header(0, 2) + data, unsupported},
        {header(2, -1) + data, unsupported},
        {header(2, 2).substr(0, 8) + data, invalid},
        {header(2, 2), invalid},
        {header(2, 2) + chunk("IEND") + data, invalid},
        {header(2, 3) + data, invalid},
        {header(2'000'000'000, 2'000'000'000) + data, invalid},
        {header(2, 2) + bigEndian(0xFFFFFFF4) + "tEXt" + data, invalid},
        {header(2, 2) + chunk("IDAT", packed.substr(0, 2)) + chunk("tEXt") + chunk("IDAT", packed.substr(2)), invalid},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(decode(entry.first), entry.second) << "case " << &entry - cases;

    std::istringstream other("GIF89a..");
    EXPECT_THROW(PNGFiler(bitmap).read(other), EBitmap);
}

TEST_F(ImageFile, SurvivesCutAndDamagedFiles) {
    std::mt19937 random(3);
    std::vector<Values> noise(30, Values(30));
    for (Values& row : noise)
        std::ranges::generate(row, [&] { return static_cast<int>(random() % 256); });
    const std::string file = greyImage(noise);
    ASSERT_EQ(decode(file), "");
    EXPECT_EQ(bitmap.rowOf(29, &Color::blue), noise[29]);

    // Cuts begin after the 8-byte signature and stop short of IEND, which the decoder can do
    // without.
    for (std::size_t length = 8; length < file.size() - chunk("IEND").size(); length += 7)
        ASSERT_EQ(decode(file.substr(0, length)), "Invalid PNG image") << length;
    for (int trial = 0; trial < 1500; ++trial) {
        std::string damaged = file;
        // Even trials hit the first 64 bytes, which hold the signature, both leading chunks and
        // the start of the data; odd ones hit anywhere. The result is ignored, since a changed
        // byte may still leave a readable image.
        damaged[random() % (trial % 2 == 0 ? 64 : file.size())] = static_cast<char>(random());
        decode(damaged);
    }
}

TEST_F(ImageFile, LoadsTheVariantThatSuitsTheScaleAndFollowsIt) {
    // Both resources must stay registered through the loop, because the bitmap loads again when
    // the scale changes.
    const ScopedResource plain("Both.png", greyImage({{1, 2}}));
    const ScopedResource twice("Both_2x.png", greyImage({{10, 10, 50, 50}, {10, 10, 50, 50}}));
    bitmap.loadResource("Both.png");
    EXPECT_EQ(bitmap.rowOf(0, &Color::red), (Values{1, 2}));
    // At 1.5 the larger variant is reduced from 4 pixels to 3, and the middle one is the mean of
    // 10 and 50. Every variant keeps the same logical bounds.
    for (const auto& [scale, row] : {std::pair{2.0f, Values{10, 10, 50, 50}}, {1.5f, {10, 30, 50}}, {1.0f, {1, 2}}}) {
        backing.setScale(scale);
        EXPECT_EQ(bitmap.rowOf(0, &Color::red), row);
        EXPECT_EQ(bitmap.bounds(), (Rect{0, 0, 2, 1}));
    }
    EXPECT_EQ(bitmap.updateCount, 4);

    // A failed load must keep the old name.
    EXPECT_THROW(bitmap.loadResource("Missing.png"), EResource);
    EXPECT_EQ(bitmap.name(), "Both.png");
}

TEST_F(ImageFile, RescalesToTheBacking) {
    struct Case {
        const char* what;
        float imageScale, backingScale;
        Values row, expected;
    };
    const Case cases[]{
        {"halved", 2, 1, {10, 21, 100, 200}, {15, 150}},
        {"odd, so nearest", 2, 1, {1, 2, 3, 4, 5}, {1, 2, 4}},
        {"doubled", 1, 2, {1, 2}, {1, 1, 2, 2}},
        {"half as large again", 1, 1.5f, {1, 2}, {1, 1, 2}},
        {"smooth", 2, 1.5f, {0, 8, 16, 24, 32}, {2, 12, 22, 32}},
        {"an edge stays sharp", 2, 1.5f, {0, 0, 200, 200, 200, 200, 200, 180}, {0, 150, 200, 200, 200, 185}},
        {"one pixel", 2, 1.5f, {9}, {9}},
        {"one pixel halved", 2, 1, {9}, {9}},
    };
    for (const Case& each : cases) {
        backing.setScale(each.backingScale);
        ASSERT_EQ(decode(greyImage({each.row, each.row})), "");
        // Halving averages pairs and rounds down, (10 + 21) / 2 = 15. Five pixels at image scale 2
        // are 2.5 units, so width stays 2.5 although three whole pixels hold them. A single pixel
        // must not shrink to none.
        bitmap.rescaleToBacking(each.imageScale);
        EXPECT_EQ(bitmap.rowOf(0, &Color::red), each.expected) << each.what;
        EXPECT_EQ(bitmap.width(), static_cast<float>(each.row.size()) / each.imageScale) << each.what;
    }
}

} // namespace
} // namespace gui
