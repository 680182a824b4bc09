/*
 * Evaluates curves from a table or a cubic polynomial. Both of the cubic's fits work relative to
 * the segment's start, and `expand` turns the result into the plain coefficients that `y` uses.
 */
#include "gui/drawing/Curve.h"

namespace gui {
namespace {

bool liesBetween(double value, double one, double other) {
    // Strict on both sides, so a peak, trough or plateau fails. Success means both rises are
    // non-zero and share a sign.
    return (one < value && value < other) || (one > value && value > other);
}

/// A third of the harmonic mean of two rises: how far a Bezier control value lies from its end of the segment.
double controlDistance(double rise, double otherRise) {
    // Rises of 3 and 6 give 4/3. They must share a sign, or the sum could be 0.
    return 2.0 / 3.0 * rise * otherRise / (rise + otherRise);
}

} // namespace

float Graph::y(float x) const {
    if (table == nullptr || table->empty())
        return 0.0f;
    const std::size_t last = table->size() - 1;
    const float whole = std::floor(x);
    // Added as a double and compared with the end before conversion, so a huge `x` cannot overflow
    // the index.
    const double position = static_cast<double>(whole) + offset;
    if (position >= static_cast<double>(last))
        return table->back();
    const std::size_t index = position > 0.0 ? static_cast<std::size_t>(position) : 0;
    const float fraction = x - whole;
    // With offset 2, x = 1.25 blends a quarter of entry 4 into entry 3. The limit on the second
    // index matters for a table of one entry.
    return (1.0f - fraction) * (*table)[index] + fraction * (*table)[std::min(index + 1, last)];
}

float Cubic::y(float x) const {
    const double square = x * x;
    return static_cast<float>(a * square * x + b * square + c * x + d);
}

void Cubic::fitEndSlopes(float x0, float y0, float slope0, float x1, float y1, float slope1) {
    const double start = x0;
    const double end = x1;
    const double span = end - start;
    if (span == 0.0) {
        a = b = c = 0.0;
        d = y0;
        return;
    }
    // Hermite's form, which stays defined wherever the ends differ.
    const double chord = (static_cast<double>(y1) - y0) / span;
    // From (0, 0) to (2, 4) with flat ends, the chord is 2 and the result is 3x^2 - x^3.
    expand(start, y0, slope0, (3.0 * chord - 2.0 * slope0 - slope1) / span,
           (static_cast<double>(slope0) + slope1 - 2.0 * chord) / (span * span));
}

void Cubic::fitFourPoints(Point p0, Point p1, Point p2, Point p3) {
    const double y1 = p1.y;
    const double y2 = p2.y;
    const double span = static_cast<double>(p2.x) - p1.x;
    const auto widthBetween = [](Point from, Point to) { return std::max(static_cast<double>(to.x) - from.x, 1.0); };

    double control1 = y1;
    double control2 = y2;
    // The neighbour's rise is rescaled to this segment's width, so the two are comparable. If the
    // test fails, the control value stays level with its end and the slope there is 0.
    if (span > 0.0 && liesBetween(y1, p0.y, y2))
        control1 += controlDistance(span / widthBetween(p0, p1) * (y1 - p0.y), y2 - y1);
    if (span > 0.0 && liesBetween(y2, y1, p3.y))
        control2 -= controlDistance(y2 - y1, span / widthBetween(p2, p3) * (p3.y - y2));

    const double width = widthBetween(p1, p2);
    // Bezier values become powers of (x - p1.x), hence the division by powers of the width.
    expand(p1.x, y1, 3.0 * (control1 - y1) / width, 3.0 * (y1 - 2.0 * control1 + control2) / (width * width),
           (y2 - y1 + 3.0 * (control1 - control2)) / (width * width * width));
}

void Cubic::expand(double x0, double constant, double linear, double quadratic, double cubic) {
    // Multiplies out the powers of (x - x0): (x - 1)^2 becomes b = 1, c = -2, d = 1.
    a = cubic;
    b = quadratic - 3.0 * cubic * x0;
    c = linear - 2.0 * quadratic * x0 + 3.0 * cubic * x0 * x0;
    d = constant - linear * x0 + quadratic * x0 * x0 - cubic * x0 * x0 * x0;
}

} // namespace gui
