#include "dsp/wave/HistoryBuffer.h"

#include <algorithm>

void HistoryBuffer::setLength(int length) {
    length_ = std::max(length, 0);
    data.resize(std::max(data.size(), 2 * length_));
    clear();
}

void HistoryBuffer::clear() {
    std::fill_n(data.data(), length_, 0.0f);
    position = 0;
}

void HistoryBuffer::write(const float* samples, int count) {
    if (count > length_) {
        samples += count - length_;
        count = length_;
    }
    std::copy_n(samples, count, append(count));
}

float* HistoryBuffer::append(int count) {
    if (position + length_ + count > data.size()) {
        // The store holds at least two windows, so the samples that stay never overlap the place they move to.
        const int kept = length_ - count;
        std::copy_n(end() - kept, kept, data.data());
        position = -count;
    }
    float* newest = data.data() + position + length_;
    position += count;
    return newest;
}
