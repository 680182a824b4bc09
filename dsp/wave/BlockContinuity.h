#pragma once

#include "dsp/wave/Environment.h"

#include <cstdint>
#include <utility>

namespace wave {

/// Whether the blocks that a node computes follow each other without a gap. A node that remembers its signal forgets
/// it after a block in which it did not run, as on a path that nobody pulled for a while: what it heard last is stale,
/// and may not even have been numbers.
class BlockContinuity {
public:
    /// Records that the node computes the current block of `numSamples` in `environment`, and says whether the block
    /// it computed before ended where this one begins.
    bool next(const Environment& environment, int numSamples) {
        const std::int64_t start = environment.position();
        return std::exchange(lastBlockEnd, start + numSamples) == start;
    }

    bool operator==(const BlockContinuity&) const = default;

private:
    std::int64_t lastBlockEnd = 0; ///< The environment's position at the end of the last block computed.
};

} // namespace wave
