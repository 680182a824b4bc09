// How the proxies read the pieces of the real-time stream that DisplaySources.cpp writes.

#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "dsp/metering/AudioSourceProxy.h"
#include "dsp/metering/LevelSourceProxy.h"
#include "dsp/metering/SpectrumSourceProxy.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

/// True when no count is negative and the stream still holds their product in floats; otherwise fails it.
bool acceptCounts(BinaryDataReader& reader, std::initializer_list<int> counts) {
    const int smallest = std::min(counts);
    std::size_t room = reader.bytesLeft() / sizeof(float);
    // Dividing the room avoids a product that could overflow. With room for 10 floats, counts of
    // 2, 2 and 3 leave 5, 2 and then 0, so the 12 floats are refused. A count of zero needs no
    // room and must not become a divisor.
    if (smallest > 0)
        for (const int count : counts)
            room /= static_cast<std::size_t>(count);
    if (smallest < 0 || (smallest > 0 && room == 0))
        reader.fail();
    return reader.good();
}

} // namespace

void LevelSourceProxy::writeResetRequest(BinaryDataWriter& writer) {
    // Writing the request also clears it, so each one is sent once.
    writer.writeByte(std::exchange(resetRequested_, false) ? 1 : 0);
}

bool LevelSourceProxy::read(BinaryDataReader& reader) {
    // Read into a local array first, so that a failed read leaves the old levels untouched.
    std::array<float, numReadings> newLevels{};
    reader.readFloats(newLevels);
    const bool highestCounts = reader.readInt() == static_cast<int>(Detection::highest);
    if (!reader.good())
        return false;
    // The displays turn levels into positions, so a reading that is no number keeps its last value.
    std::ranges::transform(newLevels, levels, levels.begin(),
                           [](float level, float last) { return std::isnan(level) ? last : level; });
    detection_ = highestCounts ? Detection::highest : Detection::lowest;
    return true;
}

void AudioSourceProxy::unlock() {
    dropOldest(numBlocks_);
}

const float* AudioSourceProxy::data(int block, int channel) const {
    if (block < 0 || block >= numBlocks_ || channel < 0 || channel >= numChannels_)
        return nullptr;
    // Blocks follow each other, with their channels inside: for 2 channels of 256 samples, channel
    // 1 of block 3 starts at 3 * 512 + 256 = 1792.
    return samples.data() + samplesIn(block) + static_cast<std::ptrdiff_t>(channel) * blockLength_;
}

bool AudioSourceProxy::readBlocks(BinaryDataReader& reader) {
    const int channels = reader.readInt();
    const int blocks = reader.readInt();
    const int length = reader.readInt();
    if (!acceptCounts(reader, {channels, blocks, length}))
        return false;

    if (channels != numChannels_ || length != blockLength_) {
        // The old blocks must go before the counts change, since `dropOldest` works out their size
        // from the current channels and length.
        dropOldest(numBlocks_);
        numChannels_ = channels;
        blockLength_ = length;
    }
    // Blocks without channels or length hold nothing to read and are not added to `numBlocks_`.
    if (samplesIn(blocks) == 0)
        return true;

    const std::size_t held = samples.size();
    samples.resize(held + samplesIn(blocks));
    reader.readFloats(std::span{samples}.subspan(held));
    numBlocks_ += blocks;

    // Dropping down to half the bound moves the samples seldom, not with every piece.
    if (numBlocks_ > mostBlocks)
        dropOldest(numBlocks_ - mostBlocks / 2);
    return reader.good();
}

std::size_t AudioSourceProxy::samplesIn(int blocks) const {
    return static_cast<std::size_t>(blocks) * static_cast<std::size_t>(numChannels_) *
           static_cast<std::size_t>(blockLength_);
}

void AudioSourceProxy::dropOldest(int blocks) {
    // The remaining samples move to the front, so pointers from `data` do not outlast a drop.
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samplesIn(blocks)));
    numBlocks_ -= blocks;
}

bool SpectrumSourceProxy::read(BinaryDataReader& reader) {
    const int newValue = reader.readInt();
    const int count = reader.readInt();
    if (!acceptCounts(reader, {count}))
        return false;

    value_ = newValue;
    // The value is already updated, but `consumed` stays as it was: if the frame has been read,
    // the next one still replaces it.
    if (count == 0)
        return true;
    scratch.resize(static_cast<std::size_t>(count));
    reader.readFloats(scratch);
    // An unread frame of {1, 5} followed by {3, 2} becomes {3, 5}. After an unlock or a change of
    // size, the new frame replaces the old one, whose storage is kept for the next read.
    if (!consumed && count == size())
        std::ranges::transform(frame, scratch, frame.begin(), [](float a, float b) { return std::max(a, b); });
    else
        frame.swap(scratch);
    consumed = false;
    return reader.good();
}
