#pragma once

#include "dsp/wave/AlignedBuffer.h"

/// The newest `length()` samples of a signal as one contiguous array, for kernels that look back.
/// Every sample is stored twice, so nothing is ever shifted.
class HistoryBuffer {
public:
    HistoryBuffer() = default;
    explicit HistoryBuffer(int length) { setLength(length); }

    /// Empties the history. Allocates only for a length above every earlier one.
    void setLength(int length);

    /// Fills the history with zeros.
    void clear();

    void write(const float* samples, int count);

    int length() const { return length_; }

    /// The oldest sample and one past the newest. Neither is aligned, and nothing outside them may be read.
    const float* begin() const { return data.data() + position; }
    const float* end() const { return begin() + length_; }

private:
    AlignedFloatBuffer data;
    int position = 0;
    int length_ = 0;
};
