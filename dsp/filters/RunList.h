#pragma once

#include "dsp/wave/AlignedBuffer.h"

#include <algorithm>
#include <cstddef>
#include <span>

/// A schedule for one block: consecutive runs of samples, each with a record of values.
///
/// Allocates only at construction. Most blocks need a run or two, so the room for the rest is left untouched.
template <typename T>
class RunList {
public:
    /// Room for `capacity` runs whose records have at most `maxStride` values.
    RunList(int capacity, int maxStride)
        : lengths(std::max(capacity, 1), Initially::unset), values(lengths.size() * maxStride, Initially::unset) {}

    /// Adds `length` samples. All records of one block are equally long. The last run is extended
    /// instead if it has the same record, or if the list is full.
    void append(int length, std::span<const T> record) {
        if (length < 1)
            return;
        if (count > 0 && (count == capacity() || std::ranges::equal(record, this->record(count - 1)))) {
            lengths.data()[count - 1] += length;
            return;
        }
        stride = record.size();
        std::ranges::copy(record, values.data() + count * stride);
        lengths.data()[count++] = length;
    }

    void append(int length, const T& value) { append(length, std::span{&value, 1}); }
    void clear() { count = 0; }

    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] int length(std::size_t run) const { return lengths.data()[run]; }
    [[nodiscard]] std::span<const T> record(std::size_t run) const { return {values.data() + run * stride, stride}; }

    /// True if the whole block is one run that starts with `value`.
    [[nodiscard]] bool isConstantAt(const T& value) const { return count == 1 && *values.data() == value; }

private:
    [[nodiscard]] std::size_t capacity() const { return static_cast<std::size_t>(lengths.size()); }

    AlignedBuffer<int> lengths;
    AlignedBuffer<T> values;
    std::size_t stride = 1;
    std::size_t count = 0;
};
