#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "core/platform/IntervalTimer.h"
#include "gui/animation/AnimatedObject.h"

namespace gui {

class Animator;
class Control;

enum class AnimationMotion { linear, smooth, easeIn, easeOut };

/// Takes one property from a start to an end in a given time. Made by `Animator::start`.
class Animation : public AnimatedObject {
public:
    static constexpr int defaultDurationMs = 200;

    /// In milliseconds, counted from the construction.
    Property<int> duration{defaultDurationMs};
    Property<AnimationMotion> motion{AnimationMotion::linear};

    /// Fired, with the `Animation*`, at the end; not when the animation is stopped or replaced.
    NotifyEvent finished;

    void animate() override;

protected:
    /// `animatedProperty` only serves to tell animations apart.
    Animation(Animator& owner, const Control* targetControl, const void* animatedProperty);

    /// `progress` runs from 0 to 1.
    virtual void apply(float progress) = 0;

private:
    friend class Animator;

    Animator& animator;
    const Control* target;
    const void* property;
    IntervalTimer clock;
};

} // namespace gui
