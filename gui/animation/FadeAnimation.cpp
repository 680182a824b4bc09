/*
 * Moves a control's opacity in a straight line from its value at construction to the target. Fades
 * are keyed by the address of `opacity`, so a new one replaces the old.
 */
#include "gui/animation/FadeAnimation.h"

#include "gui/animation/Animator.h"

namespace gui {

FadeAnimation::FadeAnimation(Animator& owner, Control& fadedControl, int endOpacity)
    : ControlAnimation(owner, &fadedControl, &fadedControl.opacity), startOpacity(fadedControl.opacity),
      targetOpacity(endOpacity) {}

void FadeAnimation::apply(float progress) {
    if (Control* faded = control())
        faded->opacity = static_cast<int>(static_cast<float>(startOpacity) +
                                          static_cast<float>(targetOpacity - startOpacity) * progress);
}

void fadeControl(Animator* animator, Control& control, int targetOpacity, int durationMs) {
    if (!animator)
        control.opacity = targetOpacity;
    else if (control.opacity == targetOpacity)
        animator->stopAnimation(&control.opacity);
    else
        animator->start<FadeAnimation>(control, targetOpacity).duration =
            durationMs >= 1 ? durationMs : Animation::defaultDurationMs;
}

} // namespace gui
