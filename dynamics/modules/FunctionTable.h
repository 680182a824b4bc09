#pragma once

#include "dsp/shapers/FunctionTableFunction.h"

#include <vector>

/// A function tabulated over [-25, 0] and read with linear interpolation. Read-only, so any number of nodes can
/// share one.
class FunctionTable {
public:
    static constexpr double minimum = -25.0;

    explicit FunctionTable(const FunctionTableFunction& function);

    /// `x` must be finite. Only values inside the table's range give meaningful results.
    [[nodiscard]] double lookUp(double x) const {
        const double position = x * scale + lastPoint;
        const int index = static_cast<int>(position) & lastPoint;
        const double* point = values.data() + index;
        return point[0] + (point[1] - point[0]) * (position - index);
    }

private:
    static constexpr int size = 8192;
    static constexpr int lastPoint = size - 1;
    static constexpr double scale = lastPoint / -minimum;

    std::vector<double> values; ///< With the last point twice, so that interpolation may start there.
};
