#pragma once

#include "dsp/math/Decibels.h"
#include "dsp/metering/LevelSource.h"

#include <array>

class BinaryDataReader;

/// The editor's copy of a processor's level source, filled from the real-time stream on the user-interface thread.
/// A damaged piece fails the reader, gives false and leaves the proxy as it was.
class LevelSourceProxy : public LevelSource {
public:
    /// `restLevel` is what all readings show until the first piece arrives.
    explicit LevelSourceProxy(Detection detection = Detection::highest, float restLevel = silenceDb)
        : detection_(detection), levels{restLevel, restLevel, restLevel} {}

    Detection detection() const override { return detection_; }
    float level(int index) override { return levels[static_cast<std::size_t>(index)]; }

    /// Only notes the wish; the readings change once the processor has heard of it.
    void reset() override { resetRequested_ = true; }
    bool resetRequested() const { return resetRequested_; }

    /// Writes the one byte that carries the wish to the processor, and forgets the wish.
    void writeResetRequest(BinaryDataWriter& writer);

    bool read(BinaryDataReader& reader);

private:
    Detection detection_;
    std::array<float, numReadings> levels;
    bool resetRequested_ = false;
};
