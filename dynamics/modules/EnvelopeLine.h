#pragma once

/// An envelope's step as a straight line over the distance d from the envelope to its input, and the distances
/// for which it holds: y += slope x d + offset.
///
/// Along a line four steps can be taken at once, so only every fourth sample waits for an earlier one.
struct EnvelopeLine {
    double lowest = 0.0;
    double highest = -1.0;
    double offset = 0.0;
    double slope = 0.0;

    [[nodiscard]] bool covers(double distance) const { return distance >= lowest && distance <= highest; }

    /// Moves `envelope` through whole groups of four for as long as the line covers all their distances, and returns
    /// how many samples it wrote.
    int follow(const float* in, float* out, int count, double& envelope) const;
};
