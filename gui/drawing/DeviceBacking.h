#pragma once

#include "gui/controls/SafePointer.h"

#include <vector>

namespace gui {

/// A window's backing scale: the number of device pixels to a logical unit, 1, 1.5 or 2.
class DeviceBacking {
public:
    class BackingScaleListener {
    public:
        virtual void backingScaleChanged() = 0;

    protected:
        ~BackingScaleListener() = default;
    };

    DeviceBacking() = default;
    DeviceBacking(const DeviceBacking&) = delete;
    DeviceBacking& operator=(const DeviceBacking&) = delete;

    /// The supported scale that serves a system or host scale.
    static float snapScale(float systemScale);

    float scale() const { return scale_; }

    /// Snaps `systemScale`. If that changes the scale, tells the listeners, the last added first. They may add and
    /// remove listeners meanwhile; one added then is not told. One of them may destroy the backing.
    void setScale(float systemScale);

    /// As `setScale`, for a scale that a host has named. It holds from then on, so the window no longer follows its
    /// monitor.
    void setHostScale(float hostScale);
    bool hasHostScale() const { return hasHostScale_; }

    void addListener(BackingScaleListener& listener);
    void removeListener(BackingScaleListener& listener);
    void clearListeners();

private:
    void dropVacancies();

    float scale_ = 1.0f;
    bool hasHostScale_ = false;
    /// While the list is being walked, a removed listener leaves a null.
    std::vector<BackingScaleListener*> listeners;
    int walkDepth = 0;
    Lifetime lifetime;
};

} // namespace gui
