#pragma once

#include <algorithm>

/// Destroys what a range of `std::unique_ptr`s owns, first to last, where the order matters. A container's own
/// destructor promises none.
template <typename Iterator>
void deleteOwnedPointers(Iterator first, Iterator last) {
    std::for_each(first, last, [](auto& owner) { owner.reset(); });
}
