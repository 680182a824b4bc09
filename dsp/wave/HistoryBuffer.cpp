#include "dsp/wave/HistoryBuffer.h"

#include <algorithm>

void HistoryBuffer::setLength(int length) {
    length_ = std::max(length, 0);
    data.resize(std::max(data.size(), 2 * length_));
    clear();
}

void HistoryBuffer::clear() {
    std::fill_n(data.data(), 2 * length_, 0.0f);
    position = 0;
}

void HistoryBuffer::write(const float* samples, int count) {
    if (count > length_) {
        samples += count - length_;
        count = length_;
    }

    // The first half is a ring; the second repeats its start, so that the window never has to wrap.
    const int beforeWrap = std::min(count, length_ - position);
    std::copy_n(samples, count, data.data() + position);
    position += count;
    if (position < length_) {
        std::copy_n(samples, count, data.data() + position - count + length_);
    } else {
        position -= length_;
        std::copy_n(samples + beforeWrap, position, data.data());
    }
}
