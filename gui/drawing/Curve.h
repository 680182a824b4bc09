#pragma once

#include "gui/Geometry.h"

#include <vector>

namespace gui {

/// A function y(x) in logical units, for `Canvas::fillGradient` and `Canvas::drawCurve`.
class Curve {
public:
    virtual ~Curve() = default;

    virtual float y(float x) const = 0;
};

/// Linear interpolation in a table with one value to each unit of x. The table is read at each call.
class Graph : public Curve {
public:
    Graph() = default;
    explicit Graph(const std::vector<float>& values, int indexOfZero = 0) : offset(indexOfZero), table(&values) {}

    /// 0 without values.
    float y(float x) const override;

    /// The index of the entry for x = 0.
    int offset = 0;
    const std::vector<float>* table = nullptr;
};

/// y = a x^3 + b x^2 + c x + d.
class Cubic : public Curve {
public:
    float y(float x) const override;

    /// Passes through (x0, y0) with `slope0` and (x1, y1) with `slope1`. Equal abscissas give the constant y0.
    void fitEndSlopes(float x0, float y0, float slope0, float x1, float y1, float slope1);

    /// Runs from p1 to p2. The slope at each is the harmonic mean of the chords on its two sides, or 0 at a peak or
    /// trough, so consecutive segments meet smoothly and never overshoot.
    void fitFourPoints(Point p0, Point p1, Point p2, Point p3);

private:
    /// Takes the coefficients of a polynomial in (x - x0).
    void expand(double x0, double constant, double linear, double quadratic, double cubic);

    double d = 0.0;
    double c = 0.0;
    double b = 0.0;
    double a = 0.0;
};

} // namespace gui
