#pragma once

#include "dsp/shapers/FunctionTableFunction.h"

#include <array>

/// A function of x in [0, 1], sampled at 256 points and read with linear interpolation.
class ClipperFunctionTable {
public:
    void fill(const FunctionTableFunction& function);

    /// An `x` outside the domain reads the nearer end; NaN reads the lower one.
    [[nodiscard]] float lookUp(float x) const;

    /// The same for a graph block.
    void lookUp(const float* x, float* out, int count) const;

private:
    static constexpr int size = 256;
    static constexpr float scale = size - 1;

    /// The last value is there twice, so that x = 1 has a neighbour to interpolate towards.
    std::array<float, size + 1> values{};
};
