#pragma once

#include "gui/animation/Animation.h"
#include "gui/controls/Control.h"

namespace gui {

/// An animation of a control, which it may outlive.
class ControlAnimation : public Animation {
protected:
    ControlAnimation(Animator& owner, Control* animatedControl, const void* animatedProperty)
        : Animation(owner, animatedControl, animatedProperty), control_(animatedControl) {}

    /// Null once the control is gone.
    Control* control() const { return control_.get(); }

private:
    SafePointer<Control> control_;
};

} // namespace gui
