/*
 * Keeps a safe pointer to the animator last set, because by the time a change is reported the
 * property already holds the new one.
 */
#include "gui/controls/AnimatedControl.h"

#include "gui/animation/Animator.h"

namespace gui {

AnimatedControl::~AnimatedControl() {
    if (currentAnimator)
        currentAnimator->removeTarget(*this);
}

void AnimatedControl::propertyChanged(AbstractProperty& property) {
    if (&property != &animator) {
        Control::propertyChanged(property);
        return;
    }
    if (currentAnimator)
        currentAnimator->removeTarget(*this);
    currentAnimator = animator.get();
}

} // namespace gui
