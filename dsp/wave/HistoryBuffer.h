#pragma once

#include "dsp/wave/AlignedBuffer.h"

/// The newest `length()` samples of a signal as one contiguous array, for kernels that look back.
///
/// The window slides along a store at least twice its length, and new samples go in after it. Only when it reaches
/// the end of the store are the samples that stay moved back to its start, so that a write of n samples copies fewer
/// than 2 n, and n and the filter's memory when n is near the length.
class HistoryBuffer {
public:
    HistoryBuffer() = default;
    explicit HistoryBuffer(int length) { setLength(length); }

    /// Empties the history. Allocates only for a length above every earlier one.
    void setLength(int length);

    /// Fills the history with zeros.
    void clear();

    void write(const float* samples, int count);

    /// Moves the window on by `count` samples, at most `length()`, and returns where those newest samples go. The
    /// caller writes all of them before the history is read.
    [[nodiscard]] float* append(int count);

    int length() const { return length_; }

    /// The oldest sample and one past the newest. Neither is aligned, and nothing outside them may be read.
    const float* begin() const { return data.data() + position; }
    const float* end() const { return begin() + length_; }

private:
    AlignedFloatBuffer data;
    int position = 0;
    int length_ = 0;
};
