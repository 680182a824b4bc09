#pragma once

#include "dsp/kernels/Float4.h"
#include "dsp/wave/AlignedBuffer.h"
#include "dsp/wave/Component.h"

#include <algorithm>
#include <span>
#include <tuple>

/// The power-of-two ring behind every delay. Clearing it is O(1): what was not written since reads as zero.
///
/// Its storage only grows, and it reserves for the environment's highest oversampling factor, so a maximum
/// delay that merely follows a change of factor allocates nothing. The ring wraps at the length that the present
/// maximum needs, and the rest of the storage is neither zeroed nor touched until the rate rises.
class DelayRingBuffer : public wave::Component {
public:
    explicit DelayRingBuffer(wave::Environment& environment, int maxDelay = 0);

    /// A new maximum clears the ring and cuts the delay down to it.
    void setMaxDelay(int samples);

    /// Allocates now for a maximum delay that will be set later, on the audio thread. Keeps the content.
    void reserve(int maxDelaySamples);

    /// The delay that a `wave::DelayFilter` reads at, clamped to [0, maximum].
    void setDelay(int samples);

    void clear() {
        writePosition_ = 0;
        filled_ = 0;
    }

    /// Whether both hold the same samples at the same places, with the same delay and capacity.
    [[nodiscard]] bool holdsTheSameAs(const DelayRingBuffer& other) const;
    /// Takes over what a ring of the same capacity holds, and tells whether it could: a ring with less storage
    /// than the other's is left as it was. Allocates nothing.
    [[nodiscard]] bool copyFrom(const DelayRingBuffer& other);

    /// Appends one block, at most the environment's maximum block size. One copy, or two where the ring wraps.
    void write(const float* samples, int count) {
        const int beforeEnd = capacity() - writePosition_;
        if (count <= beforeEnd)
            std::copy_n(samples, count, buffer.data() + writePosition_);
        else
            writeAcrossEnd(samples, count, beforeEnd);
        writePosition_ = (writePosition_ + count) & mask_;
        filled_ = std::min(filled_ + count, capacity());
    }

    /// Reads the block last written as it was `delay` samples earlier. The delay may pass the nominal maximum
    /// as far as the capacity holds it.
    void read(int delay, float* out, int count) const {
        const int start = readStart(delay, count);
        if (start + count <= capacity() && start < filled_)
            std::copy_n(buffer.data() + start, count, out);
        else
            readAcrossEnd(start, out, count);
    }
    /// The same samples where they lie, if they lie in one piece, with room to the end of their last group of four,
    /// and were all written; null otherwise. They stay there until the next `write`, or a `setMaxDelay` or `reserve`
    /// that allocates, and need not be aligned.
    const float* readInPlace(int delay, int count) const {
        const int start = readStart(delay, count);
        // Writing runs on from index 0 after a clear, so a range that lies in one piece was written if it begins so.
        // Readers may run on to the end of the last group of four.
        return start + simd::padded(count) <= capacity() && start < filled_ ? buffer.data() + start : nullptr;
    }

    /// Appends one sample.
    void push(float sample) {
        buffer[writePosition_] = sample;
        writePosition_ = (writePosition_ + 1) & mask_;
        filled_ += filled_ <= mask_ ? 1 : 0;
    }

    /// Every sample written since the ring was last cleared, in ring order from index 0.
    std::span<float> written() { return {buffer.data(), static_cast<std::size_t>(filled_)}; }

    /// The sample at a ring index, which may be negative or past the end; zero if it was not written.
    float at(int index) const { return holds(index) ? buffer[index & mask_] : 0.0f; }
    bool holds(int index) const { return (index & mask_) < filled_; }

    int delay() const { return delay_; }
    int maxDelay() const { return maxDelay_; }
    int capacity() const { return mask_ + 1; }
    int mask() const { return mask_; }
    int writePosition() const { return writePosition_; }
    /// Where the samples lie, which changes only when the ring allocates.
    const float* storage() const { return buffer.data(); }

private:
    /// Everything but the samples, so that comparing and copying a ring name it once.
    template <typename Self>
    static auto positions(Self& self) {
        return std::tie(self.delay_, self.maxDelay_, self.mask_, self.filled_, self.writePosition_);
    }

    int capacityFor(int maxDelaySamples) const;
    void writeAcrossEnd(const float* samples, int count, int beforeEnd);
    /// Where the ring wraps, or some samples were not written.
    void readAcrossEnd(int start, float* out, int count) const;
    /// The ring index of the first sample that `read` gives.
    int readStart(int delay, int count) const {
        return (writePosition_ - std::clamp(delay, 0, capacity() - count) - count) & mask_;
    }

    AlignedFloatBuffer buffer{0, Initially::unset};
    int reservedDelay = -1; ///< The longest delay that the storage is good for.
    int delay_ = 0;
    int maxDelay_ = -1;
    int mask_ = 0;
    int filled_ = 0;
    int writePosition_ = 0;
};
