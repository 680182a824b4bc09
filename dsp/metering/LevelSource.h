#pragma once

class BinaryDataWriter;

/// Three readings of one level, in dB for a meter.
class LevelSource {
public:
    /// Which extreme counts: the lowest for a gain reduction, the highest for a level.
    enum class Detection { lowest, highest };

    /// The indices of the readings.
    static constexpr int fastPeak = 0;
    static constexpr int heldPeak = 1;
    static constexpr int maximumPeak = 2; ///< Since the last reset.
    static constexpr int numReadings = 3;

    virtual ~LevelSource() = default;

    virtual Detection detection() const = 0;

    /// Not const: asking may be what moves a meter's readings on.
    virtual float level(int index) = 0;

    /// Lets go of the held peak and the maximum.
    virtual void reset() = 0;

    /// Writes the three readings and the detection.
    void writeLevels(BinaryDataWriter& writer);
};
