// How each kind of source writes its piece of the real-time stream. SourceProxies.cpp reads them.

#include "core/streams/BinaryDataWriter.h"
#include "dsp/metering/AudioSource.h"
#include "dsp/metering/LevelSource.h"
#include "dsp/metering/SpectrumSource.h"

// The counts are fetched once, so the header and the loops agree. A length below 1 leaves just the
// header, and a negative one never reaches the cast to `size_t`.
void AudioSource::writeBlocks(BinaryDataWriter& writer) const {
    const int channels = numChannels();
    const int blocks = numBlocks();
    const int length = blockLength();
    writer.writeInt(channels);
    writer.writeInt(blocks);
    writer.writeInt(length);
    if (length < 1)
        return;
    for (int block = 0; block < blocks; ++block)
        for (int channel = 0; channel < channels; ++channel)
            writer.writeFloats({data(block, channel), static_cast<std::size_t>(length)});
}

// Each call of `level` may advance the source, so the readings are taken in index order, and the
// detection follows them.
void LevelSource::writeLevels(BinaryDataWriter& writer) {
    for (int index = 0; index < numReadings; ++index)
        writer.writeFloat(level(index));
    writer.writeInt(static_cast<int>(detection()));
}

// An empty frame still writes its value and count, but `data()` is not asked for.
void SpectrumSource::writeFrame(BinaryDataWriter& writer) const {
    const int count = size();
    writer.writeInt(value());
    writer.writeInt(count);
    if (count > 0)
        writer.writeFloats({data(), static_cast<std::size_t>(count)});
}
