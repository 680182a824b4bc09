/*
 * Merges the readings of two level sources index by index, or passes on the first alone when there
 * is no second.
 */
#include "dsp/metering/CombinedLevelSource.h"

#include <algorithm>

float CombinedLevelSource::level(int index) {
    const float own = first->level(index);
    if (!second)
        return own;
    const float other = second->level(index);
    // For -3 and -9 dB, `highest` gives -3 and `lowest` gives -9.
    return detection() == Detection::highest ? std::max(own, other) : std::min(own, other);
}

void CombinedLevelSource::reset() {
    first->reset();
    if (second)
        second->reset();
}
