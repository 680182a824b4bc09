#pragma once

#include "gui/animation/ControlAnimation.h"

namespace gui {

/// Takes a control from its present opacity to another.
class FadeAnimation : public ControlAnimation {
public:
    FadeAnimation(Animator& owner, Control& fadedControl, int endOpacity);

private:
    void apply(float progress) override;

    int startOpacity;
    int targetOpacity;
};

/// Fades a control, in place of any fade under way; at once without an animator.
void fadeControl(Animator* animator, Control& control, int targetOpacity,
                 int durationMs = Animation::defaultDurationMs);

} // namespace gui
