#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

/// The peaks of a signal that can still become the largest in a sliding window: the oldest is the highest, and
/// each later one is lower.
///
/// Times are sample counts that may wrap around, as only their differences are used.
class PeakQueue {
public:
    struct Peak {
        std::uint32_t time;
        float magnitude;
    };

    /// Empties the queue, which then holds up to `capacity` peaks. Allocates only if it never had room for
    /// `reserved` peaks, which is at least `capacity`: the ring wraps at the length that `capacity` needs, so the
    /// rest of the storage stays untouched.
    void reset(int capacity, int reserved) {
        const std::size_t size = std::bit_ceil(static_cast<std::size_t>(std::max(capacity, 1)));
        const std::size_t reservedSize = std::bit_ceil(static_cast<std::size_t>(std::max(reserved, capacity)));
        if (reservedSize > storageSize) {
            // Written before it is read, so it is not filled.
            ring = std::make_unique_for_overwrite<Peak[]>(reservedSize);
            storageSize = reservedSize;
        }
        mask = size - 1;
        head = 0;
        count = 0;
    }

    [[nodiscard]] bool empty() const { return count == 0; }

    /// Whether both queue the same peaks.
    [[nodiscard]] bool holdsTheSameAs(const PeakQueue& other) const {
        if (count != other.count)
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            const Peak& mine = ring[wrap(head + i)];
            const Peak& theirs = other.ring[other.wrap(other.head + i)];
            if (mine.time != theirs.time || mine.magnitude != theirs.magnitude)
                return false;
        }
        return true;
    }

    /// Takes over the peaks of a queue that was reset to the same capacity, and tells whether it could: a queue
    /// with less room is left as it was. Allocates nothing.
    [[nodiscard]] bool copyFrom(const PeakQueue& other) {
        if (other.count > mask + 1)
            return false;
        for (std::size_t i = 0; i < other.count; ++i)
            ring[i] = other.ring[other.wrap(other.head + i)];
        head = 0;
        count = other.count;
        return true;
    }

    [[nodiscard]] const Peak& oldest() const { return ring[head]; }

    void dropOldest() {
        head = wrap(head + 1);
        --count;
    }

    /// Appends a peak in place of those that are no higher. Logarithmic in the number of peaks.
    void insert(Peak peak) {
        std::size_t higher = 0;
        for (std::size_t end = count; higher < end;) {
            const std::size_t middle = (higher + end) / 2;
            if (ring[wrap(head + middle)].magnitude > peak.magnitude)
                higher = middle + 1;
            else
                end = middle;
        }
        ring[wrap(head + higher)] = peak;
        count = higher + 1;
    }

    /// Appends a peak that is lower than the newest.
    void append(Peak peak) {
        ring[wrap(head + count)] = peak;
        ++count;
    }

private:
    [[nodiscard]] std::size_t wrap(std::size_t position) const { return position & mask; }

    std::unique_ptr<Peak[]> ring;
    std::size_t storageSize = 0;
    std::size_t mask = 0;
    std::size_t head = 0;
    std::size_t count = 0;
};
