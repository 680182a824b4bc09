/*
 * Provides a Bitmap that records its changes, along with plain colours and a printer for failed
 * comparisons. Pixel reports are joined in reported and update events are counted in updateCount,
 * both starting fresh once construction ends.
 */
#pragma once

#include "gui/drawing/Bitmap.h"

#include <ostream>
#include <vector>

namespace gui {

inline constexpr Color black{0, 0, 0, 255};
inline constexpr Color white{255, 255, 255, 255};
inline constexpr Color red{255, 0, 0, 255};
inline constexpr Color green{0, 255, 0, 255};
inline constexpr Color blue{0, 0, 255, 255};

/// A bitmap on the heap that remembers what it reported.
class TestBitmap : public Bitmap {
public:
    explicit TestBitmap(DeviceBacking& scale, float initialWidth = 0, float initialHeight = 0, Color color = {})
        : Bitmap(scale) {
        setSize(initialWidth, initialHeight);
        fillRect(bounds(), color);
        hasTransparency = color.alpha < fullOpacity;
        // Attached after the initial fill, so setting up is not counted. The fill may already have
        // reached changed, hence the reset of reported that follows.
        pixelsChanged.addHandler(this, &TestBitmap::countUpdate);
        reported = {};
    }

    std::vector<Pixel> words() const { return {pixels().all().begin(), pixels().all().end()}; }

    /// One channel of a row.
    std::vector<int> rowOf(int y, std::uint8_t Color::*channel) const {
        std::vector<int> values;
        values.reserve(pixelWidth());
        for (int x = 0; x < pixelWidth(); ++x)
            values.push_back(pixelAt(x, y).*channel);
        return values;
    }

    /// Makes the red of every pixel its column, and the green its row.
    void numberPixels() {
        // Opaque, so blending replaces what was there. Numbers wrap after 255, which limits this
        // to images of 256 columns and rows.
        for (int y = 0; y < pixelHeight(); ++y) {
            for (int x = 0; x < pixelWidth(); ++x)
                blendPixelAt(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
        }
    }

    PixelRect reported;
    int updateCount = 0;

private:
    void changed(const PixelRect& rect) override { reported.unite(rect); }
    void countUpdate() { ++updateCount; }
};

// GoogleTest finds this through Color's namespace. The unary plus turns each byte into an int,
// which would otherwise print as a character.
inline void PrintTo(Color color, std::ostream* out) {
    *out << '(' << +color.red << ", " << +color.green << ", " << +color.blue << ", " << +color.alpha << ')';
}

} // namespace gui
