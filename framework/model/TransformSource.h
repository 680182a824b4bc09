#pragma once

/// A static transfer curve, as a product computes it and its editor draws it. Levels are in decibels.
class TransformSource {
public:
    virtual ~TransformSource() = default;

    virtual float getThresholdLevel() const { return 0.0f; }

    /// The output level that a steady input level settles at.
    virtual float transform(float inputDb) const = 0;
};
