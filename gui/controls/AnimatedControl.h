#pragma once

#include "gui/controls/Control.h"

namespace gui {

class Animator;

/// A control that knows its animator, and stops whatever targets it there when it is destroyed.
class AnimatedControl : public Control {
public:
    using Control::Control;
    ~AnimatedControl() override;

    /// Without one, fades happen at once.
    Property<Animator*> animator{nullptr, this};

    /// `animator`, or null once that has been destroyed.
    Animator* liveAnimator() const { return currentAnimator.get(); }

    void propertyChanged(AbstractProperty& property) override;

private:
    SafePointer<Animator> currentAnimator;
};

} // namespace gui
