/*
 * Keeps colour stops sorted by position and blends between the two around a position. `colorAt`
 * relies on `findStop`, which remembers its last interval because neighbouring lookups tend to
 * share it.
 */
#include "gui/drawing/ColorRamp.h"

#include <algorithm>

namespace gui {
namespace {

ColorRamp::Channels channelsOf(Color color) {
    return {static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue),
            static_cast<float>(color.alpha)};
}

} // namespace

ColorRamp::ColorRamp(const std::vector<Stop>& initialStops) {
    for (const Stop& stop : initialStops)
        addStop(stop.color, stop.position);
}

void ColorRamp::addStop(Color color, float position) {
    // Sorted order is what both the binary search and the remembered interval depend on.
    stops_.insert(std::ranges::upper_bound(stops_, position, {}, &Stop::position), {color, position});
}

void ColorRamp::clear() {
    stops_.clear();
    // A leftover index could lie beyond the end of a ramp that is filled again.
    current = 0;
}

int ColorRamp::findStop(float position) const {
    if (stops_.empty())
        return -1;
    if (current > 0 && stops_[current - 1].position <= position && position < stops_[current].position)
        return current;
    const auto found = std::ranges::upper_bound(stops_, position, {}, &Stop::position);
    const auto index = static_cast<int>(found - stops_.begin());
    // Only an index with a stop on both sides is kept, so the shortcut above can read both.
    if (found != stops_.begin() && found != stops_.end())
        current = index;
    return index;
}

ColorRamp::Channels ColorRamp::colorAt(float position) const {
    const int index = findStop(position);
    if (index < 0)
        return {};
    if (index == 0)
        return channelsOf(stops_.front().color);
    if (index == std::ssize(stops_))
        return channelsOf(stops_.back().color);

    const Stop& previous = stops_[index - 1];
    const Stop& next = stops_[index];
    // `findStop` guarantees previous <= position < next, so the divisor is positive. Position 0.3
    // between 0.2 and 0.6 gives 0.25.
    const float share = (position - previous.position) / (next.position - previous.position);
    Channels channels = channelsOf(previous.color);
    std::ranges::transform(channels, channelsOf(next.color), channels.begin(),
                           [share](float from, float to) { return from + (to - from) * share; });
    return channels;
}

} // namespace gui
