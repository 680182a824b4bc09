#pragma once

#include <cfloat>
#include <cmath>

namespace wave {

/// What a node delivers for the current block: a view of samples that belong to some node, valid until the
/// next block. The storage has room for the count taken up to a multiple of four; a node's own block is also aligned
/// to 32 bytes, but a block read in place from a delay's ring need not be.
struct Block {
    const float* samples = nullptr;

    /// Every sample holds the same value, so a reader may work on the first one alone.
    bool isConstant = false;

    const float& operator[](int index) const { return samples[index]; }

    /// True for a constant block within FLT_EPSILON of `value`: the test behind every shortcut.
    bool isConstantAt(float value) const { return isConstant && std::abs(samples[0] - value) <= FLT_EPSILON; }
};

} // namespace wave
