/*
 * Reduces a requested scale to one of three steps and, when the step changes, calls listeners from
 * a list that they may edit meanwhile. Removal only nulls entries while a walk runs; the outermost
 * walk erases the nulls when it ends.
 */
#include "gui/drawing/DeviceBacking.h"

#include "core/object/ScopeExit.h"

#include <algorithm>

namespace gui {

float DeviceBacking::snapScale(float systemScale) {
    constexpr float doubleAbove = 1.6f;
    constexpr float oneAndAHalfAbove = 1.4f;
    // Both limits are exclusive: 1.4 gives 1, 1.5 gives 1.5 and 1.75 gives 2.
    return systemScale > doubleAbove ? 2.0f : systemScale > oneAndAHalfAbove ? 1.5f : 1.0f;
}

void DeviceBacking::setScale(float systemScale) {
    const float snapped = snapScale(systemScale);
    if (snapped == scale_)
        return;
    scale_ = snapped;

    // A new scale resizes the host's window, and some hosts answer that by closing the editor.
    const Lifetime::Token self = lifetime.token();
    ++walkDepth;
    const ScopeExit endWalk([&] {
        // If a listener destroyed the backing, its members are gone and must not be touched.
        if (!self.alive())
            return;
        --walkDepth;
        dropVacancies();
    });
    for (auto index = listeners.size(); self.alive() && index-- > 0;) {
        if (listeners[index] != nullptr)
            listeners[index]->backingScaleChanged();
    }
}

void DeviceBacking::setHostScale(float hostScale) {
    hasHostScale_ = true;
    setScale(hostScale);
}

void DeviceBacking::addListener(BackingScaleListener& listener) {
    listeners.push_back(&listener);
}

void DeviceBacking::removeListener(BackingScaleListener& listener) {
    std::ranges::replace(listeners, &listener, nullptr);
    dropVacancies();
}

void DeviceBacking::clearListeners() {
    std::ranges::fill(listeners, nullptr);
    dropVacancies();
}

void DeviceBacking::dropVacancies() {
    if (walkDepth == 0)
        std::erase(listeners, nullptr);
}

} // namespace gui
