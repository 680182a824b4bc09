#pragma once

#include "dsp/metering/LockedSource.h"

class BinaryDataWriter;

/// Captured blocks of samples, the oldest first.
class AudioSource : public LockedSource {
public:
    virtual int blockLength() const = 0;

    /// `blockLength()` samples, or null when there is no such block.
    virtual const float* data(int block, int channel) const = 0;
    virtual int numBlocks() const = 0;
    virtual int numChannels() const = 0;

    /// Writes the channel count, the block count, the block length and then the samples, block by block.
    void writeBlocks(BinaryDataWriter& writer) const;
};
