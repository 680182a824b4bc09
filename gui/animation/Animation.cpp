/*
 * Turns the time since construction into a progress from 0 to 1, bent by the chosen motion, and
 * hands it to `apply` at each tick. Once the duration is over it fires `finished` and leaves the
 * animator.
 */
#include "gui/animation/Animation.h"

#include "gui/animation/Animator.h"

namespace gui {

namespace {

/// The part of x^4 from 0.4 to 1, stretched to run from 0 to 1.
float easeIn(float time) {
    constexpr float start = 0.4f;
    constexpr float startPower = start * start * start * start;
    const float x = (1.0f - start) * time + start;
    return (x * x * x * x - startPower) / (1.0f - startPower);
}

float progressAt(AnimationMotion motion, float time) {
    switch (motion) {
    case AnimationMotion::smooth:
        return (3.0f - 2.0f * time) * time * time;
    case AnimationMotion::easeIn:
        return easeIn(time);
    case AnimationMotion::easeOut:
        // The ease-in curve turned about its centre: at time 0.5 `easeIn` gives about 0.22, so
        // this gives 0.78.
        return 1.0f - easeIn(1.0f - time);
    case AnimationMotion::linear:
        break;
    }
    return time;
}

} // namespace

Animation::Animation(Animator& owner, const Control* targetControl, const void* animatedProperty)
    : animator(owner), target(targetControl), property(animatedProperty) {}

void Animation::animate() {
    const auto elapsedMs = static_cast<float>(clock.getElapsed());
    const auto durationMs = static_cast<float>(duration);
    if (elapsedMs < durationMs) {
        apply(progressAt(motion, elapsedMs / durationMs));
        return;
    }
    // Ticks seldom fall exactly on the duration, so the end value is applied separately. A
    // duration of 0 also lands here, undivided.
    apply(1.0f);
    if (finished.fire(this))
        animator.removeObject(*this);
}

} // namespace gui
