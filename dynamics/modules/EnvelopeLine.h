#pragma once

#include "dsp/kernels/Float4.h"

/// An envelope's step as a straight line over the distance d from the envelope to its input, and the distances
/// for which it holds: y += slope x d + offset.
///
/// Along a line four steps can be taken at once, so only every fourth sample waits for an earlier one.
struct EnvelopeLine {
    class Steps;

    double lowest = 0.0;
    double highest = -1.0;
    double offset = 0.0;
    double slope = 0.0;

    [[nodiscard]] bool covers(double distance) const { return distance >= lowest && distance <= highest; }

    /// Moves `envelope` through whole groups of four for as long as the line covers all their distances, and returns
    /// how many samples it wrote.
    int follow(const float* in, float* out, int count, double& envelope) const;
};

/// What `EnvelopeLine::follow` works out from a line before its first sample: in short blocks that takes longer than
/// following it, so a line that is followed again and again keeps its steps.
class EnvelopeLine::Steps {
public:
    /// Covers no distance, so it follows nothing.
    Steps() : Steps(EnvelopeLine{}) {}
    explicit Steps(const EnvelopeLine& line);

    /// As `EnvelopeLine::follow`, to the same bits.
    int follow(const float* in, float* out, int count, double& envelope) const;

private:
    friend struct EnvelopeLine;

    int followInline(const float* in, float* out, int count, double& envelope) const;

    simd::Float4 shares; ///< The share of a distance that one, two, three and four steps cover.
    simd::Float4 keep1;
    simd::Float4 keep2;
    simd::Float4 slopes;
    simd::Float4 offsets;
    simd::Float4 low;
    simd::Float4 high;
    double share4;
};
