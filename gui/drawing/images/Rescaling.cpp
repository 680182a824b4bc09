/*
 * Resamples pixel views by halving, by four to three, or to another size by nearest neighbour.
 * Four to three passes over the source twice: first it totals the differences between neighbouring
 * columns and rows, then it mixes pixels with the weights chosen from those totals. A column or
 * row has one set of weights for the whole image, so a straight line is treated alike along its
 * length. Halving shares the mixing step, with fixed even weights.
 */
#include "gui/drawing/images/Rescaling.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gui {
namespace {

constexpr int sourceGroup = 4;
constexpr int outputGroup = 3;

/// An output sample mixes two neighbours in quarters.
constexpr int quarters = 4;
constexpr int mostlyFirst = 3;
constexpr int evenly = 2;
constexpr int mostlySecond = 1;

/// Stronger than any edge.
constexpr std::int64_t unreachableStrength = std::int64_t{1} << 30;

/// Neighbouring lines whose pixels differ by no more than this, on average, have no edge between them.
constexpr int smoothDifference = 16;

// The two source lines behind one output column or row. The second gets the quarters that the
// first leaves.
struct Tap {
    int first;
    int second;
    int quartersOfFirst;
};

// The largest difference in one channel. Transparency counts, so opaque black beside an empty area
// is an edge of 255.
int difference(Pixel a, Pixel b) {
    int largest = 0;
    for (int channel = 0; channel < pixelChannelCount; ++channel)
        largest = std::max(largest, std::abs(channelOf(a, channel) - channelOf(b, channel)));
    return largest;
}

/// The strength of the edge between each column, or each row, and the next one.
class EdgeProfile {
public:
    explicit EdgeProfile(int lineCount) : strengths(static_cast<std::size_t>(lineCount)) {}

    void add(int line, int amount) { strengths[line] += amount; }

    /// `lineLength` is the number of pixels in a line.
    std::vector<Tap> taps(int outputCount, int lineLength) const {
        const std::int64_t threshold = meanEdgeStrength(lineLength);
        const int lastLine = static_cast<int>(strengths.size()) - 1;
        std::vector<Tap> result;
        result.reserve(static_cast<std::size_t>(outputCount));
        for (int i = 0; i < outputCount; ++i) {
            const int line = i * sourceGroup / outputGroup;
            const int place = i % outputGroup;
            const int share = place == 0 ? mostlyFirst : place == 1 ? middleShare(line, threshold) : mostlySecond;
            result.push_back({std::min(line, lastLine), std::min(line + 1, lastLine), share});
        }
        return result;
    }

private:
    std::int64_t strengthAfter(int line) const {
        return line < 0 ? unreachableStrength : line < std::ssize(strengths) ? strengths[line] : 0;
    }

    // The mean of the real edges only, so that smooth areas do not lower it. For lines of 10
    // pixels a total must exceed 160. With no edge at all, the result keeps every middle sample
    // even.
    std::int64_t meanEdgeStrength(int lineLength) const {
        std::int64_t sum = 0;
        int count = 0;
        for (const std::int64_t strength : strengths) {
            if (strength > std::int64_t{smoothDifference} * lineLength) {
                sum += strength;
                ++count;
            }
        }
        return count > 0 ? sum / count : unreachableStrength;
    }

    /// For the sample between `line` and the next, the middle two of their group.
    int middleShare(int line, std::int64_t threshold) const {
        if (strengthAfter(line) <= threshold)
            return evenly;
        // The group is `line - 1` to `line + 2`, and these are the edges around its middle one.
        // Totals of 0, 900, 1000, 0, 0 from `beforeGroup` to `afterGroup` mark a thin line at
        // `line`, so the first is kept; 0, 0, 1000, 900, 0 choose the second. In the image's first
        // group `beforeGroup` is unreachable, so the second always wins.
        const std::int64_t beforeGroup = strengthAfter(line - 2);
        const std::int64_t before = strengthAfter(line - 1);
        const std::int64_t after = strengthAfter(line + 1);
        const std::int64_t afterGroup = strengthAfter(line + 2);
        const std::int64_t strongestBefore = std::max(beforeGroup, before);
        const bool keepFirst =
            after <= strongestBefore ? afterGroup > strongestBefore || before > beforeGroup : afterGroup > after;
        return keepFirst ? mostlyFirst : mostlySecond;
    }

    std::vector<std::int64_t> strengths;
};

// The weights of the four pixels add up to 16, and the division rounds down. Channels can be mixed
// separately because the colours are premultiplied.
Pixel sample(ConstPixelView source, const Tap& column, const Tap& row) {
    return pixelFromChannels([&](int channel) {
        const auto alongRow = [&](int y) {
            return channelOf(source.at(column.first, y), channel) * column.quartersOfFirst +
                   channelOf(source.at(column.second, y), channel) * (quarters - column.quartersOfFirst);
        };
        return (alongRow(row.first) * row.quartersOfFirst + alongRow(row.second) * (quarters - row.quartersOfFirst)) /
               (quarters * quarters);
    });
}

} // namespace

void halve(PixelView destination, ConstPixelView source) {
    for (int y = 0; y < destination.height; ++y) {
        // Two quarters in both directions give each of the four pixels 4/16.
        for (int x = 0; x < destination.width; ++x)
            destination.at(x, y) = sample(source, {2 * x, 2 * x + 1, evenly}, {2 * y, 2 * y + 1, evenly});
    }
}

void resampleNearest(PixelView destination, ConstPixelView source) {
    // Multiplies in 64 bits before dividing. Going from 2 to 3, indices 0, 1 and 2 read 0, 0 and
    // 1; the result stays below `from`.
    const auto nearest = [](std::int64_t index, int from, int to) { return static_cast<int>(index * from / to); };
    for (int y = 0; y < destination.height; ++y) {
        const auto sourceRow = source.row(nearest(y, source.height, destination.height));
        for (int x = 0; x < destination.width; ++x)
            destination.at(x, y) = sourceRow[nearest(x, source.width, destination.width)];
    }
}

void resampleFourToThree(PixelView destination, ConstPixelView source) {
    EdgeProfile columnEdges{source.width};
    EdgeProfile rowEdges{source.height};
    for (int y = 0; y < source.height; ++y) {
        // The last column and row have no next neighbour, so their totals stay 0.
        for (int x = 0; x < source.width; ++x) {
            if (x + 1 < source.width)
                columnEdges.add(x, difference(source.at(x, y), source.at(x + 1, y)));
            if (y + 1 < source.height)
                rowEdges.add(y, difference(source.at(x, y), source.at(x, y + 1)));
        }
    }

    // A column's total is summed over the rows, so its line length is the height; for rows it is
    // the width.
    const std::vector<Tap> columns = columnEdges.taps(destination.width, source.height);
    const std::vector<Tap> rows = rowEdges.taps(destination.height, source.width);
    for (int y = 0; y < destination.height; ++y) {
        for (int x = 0; x < destination.width; ++x)
            destination.at(x, y) = sample(source, columns[x], rows[y]);
    }
}

} // namespace gui
