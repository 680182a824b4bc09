#pragma once

#include "dsp/metering/AudioSource.h"

#include <vector>

class BinaryDataReader;

/// The editor's copy of a processor's audio source, filled from the real-time stream on the user-interface thread.
/// A damaged piece fails the reader, gives false and leaves the proxy as it was.
///
/// It gathers the blocks of every piece until it is unlocked.
class AudioSourceProxy : public AudioSource {
public:
    /// While nobody looks, the oldest blocks are dropped to stay within this count (three seconds at 44.1 kHz).
    static constexpr int mostBlocks = 512;

    void lock() override {}
    void unlock() override;
    int blockLength() const override { return blockLength_; }
    const float* data(int block, int channel) const override;
    int numBlocks() const override { return numBlocks_; }
    int numChannels() const override { return numChannels_; }

    /// A piece of another channel count or block length replaces the blocks held.
    bool readBlocks(BinaryDataReader& reader);

private:
    std::size_t samplesIn(int blocks) const;
    void dropOldest(int blocks);

    int blockLength_ = 0;
    int numBlocks_ = 0;
    int numChannels_ = 0;
    std::vector<float> samples;
};
