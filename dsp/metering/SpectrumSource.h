#pragma once

#include "dsp/metering/LockedSource.h"

class BinaryDataWriter;

/// One frame of values.
class SpectrumSource : public LockedSource {
public:
    /// Null for an empty frame.
    virtual const float* data() const = 0;
    virtual int size() const = 0;

    /// A number that the producer sends along with the frame.
    virtual int value() const = 0;

    /// Writes the value, the size and the frame.
    void writeFrame(BinaryDataWriter& writer) const;
};
