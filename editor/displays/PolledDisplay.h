#pragma once

#include "gui/animation/AnimatedObject.h"
#include "gui/animation/Animator.h"

/// Has `animate` called once a frame for as long as it exists: under the root lock, and on the render thread where the
/// window has one. A display asks its sources there, and repaints only for a change.
class PolledDisplay : public gui::AnimatedObject {
public:
    PolledDisplay(const PolledDisplay&) = delete;
    PolledDisplay& operator=(const PolledDisplay&) = delete;

    ~PolledDisplay() override {
        if (animator)
            animator->removeObject(*this);
    }

protected:
    /// Without an animator it is never polled.
    explicit PolledDisplay(gui::Animator* frameSource) : animator(frameSource) {
        if (animator)
            animator->addObject(*this);
    }

private:
    gui::SafePointer<gui::Animator> animator;
};
