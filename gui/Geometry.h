#pragma once

#include <algorithm>
#include <cmath>

namespace gui {

/// Placement along a row.
enum class Alignment { left, center, right };

/// Placement across a row.
enum class Layout { top, center, bottom };

/// The share of the free space that goes before the thing being placed.
constexpr float leadingShare(Alignment alignment) {
    return alignment == Alignment::left ? 0.0f : alignment == Alignment::center ? 0.5f : 1.0f;
}

constexpr float leadingShare(Layout layout) {
    return layout == Layout::top ? 0.0f : layout == Layout::center ? 0.5f : 1.0f;
}

template <typename T>
struct BasicPoint {
    T x{};
    T y{};

    friend constexpr BasicPoint operator+(BasicPoint a, BasicPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr BasicPoint operator-(BasicPoint a, BasicPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr BasicPoint operator-(BasicPoint a) { return {-a.x, -a.y}; }
    friend constexpr BasicPoint operator*(BasicPoint a, T factor) { return {a.x * factor, a.y * factor}; }
    constexpr BasicPoint& operator+=(BasicPoint other) { return *this = *this + other; }
    constexpr BasicPoint& operator-=(BasicPoint other) { return *this = *this - other; }
    friend constexpr bool operator==(BasicPoint, BasicPoint) = default;
};

/// A rectangle by its edges; y grows downwards, and the right and bottom edges lie outside it.
template <typename T>
struct BasicRect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    static constexpr BasicRect fromSize(BasicPoint<T> topLeft, T width, T height) {
        return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    }

    constexpr T width() const { return right - left; }
    constexpr T height() const { return bottom - top; }
    constexpr T area() const { return isEmpty() ? T{} : width() * height(); }
    constexpr BasicPoint<T> topLeft() const { return {left, top}; }
    constexpr BasicPoint<T> center() const { return {(left + right) / 2, (top + bottom) / 2}; }

    /// Also true when an edge is NaN.
    constexpr bool isEmpty() const { return !(right > left && bottom > top); }

    constexpr bool contains(BasicPoint<T> point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    [[nodiscard]] constexpr BasicRect moved(BasicPoint<T> by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }

    /// Grown by `margin` on every side.
    [[nodiscard]] constexpr BasicRect grown(T margin) const {
        return {left - margin, top - margin, right + margin, bottom + margin};
    }

    /// The same rectangle with x and y exchanged.
    [[nodiscard]] constexpr BasicRect transposed() const { return {top, left, bottom, right}; }

    /// The common part; without one, a rectangle of no size at this one's top left.
    [[nodiscard]] constexpr BasicRect intersected(const BasicRect& other) const {
        const BasicRect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                               std::min(bottom, other.bottom)};
        return other.isEmpty() || common.isEmpty() ? BasicRect{left, top, left, top} : common;
    }

    /// Grows to the bounding box of both. Empty rectangles count for nothing.
    constexpr void unite(const BasicRect& other) {
        if (other.isEmpty())
            return;
        *this = isEmpty() ? other
                          : BasicRect{std::min(left, other.left), std::min(top, other.top),
                                      std::max(right, other.right), std::max(bottom, other.bottom)};
    }

    /// Becomes the larger of the two bands that this and `other` cover completely between them, or empty if they
    /// do not touch.
    constexpr void uniteOpaque(const BasicRect& other) {
        if (other.isEmpty())
            return;
        if (isEmpty()) {
            *this = other;
        } else if (right < other.left || left > other.right || bottom < other.top || top > other.bottom) {
            *this = {};
        } else {
            const BasicRect across{std::min(left, other.left), std::max(top, other.top), std::max(right, other.right),
                                   std::min(bottom, other.bottom)};
            const BasicRect down{std::max(left, other.left), std::min(top, other.top), std::min(right, other.right),
                                 std::max(bottom, other.bottom)};
            *this = across.area() >= down.area() ? across : down;
        }
    }

    /// Removes `other` if what remains is one rectangle, and stays as it is otherwise.
    constexpr void subtract(const BasicRect& other) {
        const BasicRect common = other.intersected(*this);
        if (common.isEmpty())
            return;
        if (common.top == top && common.bottom == bottom) {
            if (common.left == left)
                left = common.right;
            else if (common.right == right)
                right = common.left;
        } else if (common.left == left && common.right == right) {
            if (common.top == top)
                top = common.bottom;
            else if (common.bottom == bottom)
                bottom = common.top;
        }
    }

    friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;
};

/// In logical units, which the backing scale turns into device pixels.
using Point = BasicPoint<float>;
using Rect = BasicRect<float>;

/// In device pixels.
using PixelPoint = BasicPoint<int>;
using PixelRect = BasicRect<int>;

/// Reading order: by top edge, then by left edge.
template <typename T>
constexpr bool compareTopLeft(const BasicRect<T>& a, const BasicRect<T>& b) {
    return a.top < b.top || (a.top == b.top && a.left < b.left);
}

/// Logical coordinates this close are the same place.
inline constexpr float coordinateTolerance = 0.001f;

inline bool coordinatesDiffer(float a, float b) {
    return std::abs(a - b) > coordinateTolerance;
}

/// What `Property<Point>` counts as no change.
inline bool propertyValuesEqual(const Point& a, const Point& b) {
    return !coordinatesDiffer(a.x, b.x) && !coordinatesDiffer(a.y, b.y);
}

/// What `Property<Rect>` counts as no change.
inline bool propertyValuesEqual(const Rect& a, const Rect& b) {
    return !coordinatesDiffer(a.left, b.left) && !coordinatesDiffer(a.top, b.top) &&
           !coordinatesDiffer(a.right, b.right) && !coordinatesDiffer(a.bottom, b.bottom);
}

/// The toolkit's one snapping rule, floor(logical * scale + 0.75): half a pixel, as at scale 1.5, rounds up with a
/// margin. Any input is safe: NaN gives 0, and sums and differences of results cannot overflow.
inline int snapToPixel(float logical, float scale) {
    constexpr float bias = 0.75f;
    constexpr float farthest = 1 << 24;
    const float pixel = std::floor(logical * scale + bias);
    return std::isnan(pixel) ? 0 : static_cast<int>(std::clamp(pixel, -farthest, farthest));
}

/// The way back from pixels. It gives `preferred` if that snaps to them, so that a logical size survives the round
/// trip.
inline float logicalLength(int pixels, float scale, float preferred) {
    return snapToPixel(preferred, scale) == pixels ? preferred : static_cast<float>(pixels) / scale;
}

inline PixelPoint snapToPixels(Point point, float scale) {
    return {snapToPixel(point.x, scale), snapToPixel(point.y, scale)};
}

inline PixelRect snapToPixels(const Rect& rect, float scale) {
    return {snapToPixel(rect.left, scale), snapToPixel(rect.top, scale), snapToPixel(rect.right, scale),
            snapToPixel(rect.bottom, scale)};
}

} // namespace gui
