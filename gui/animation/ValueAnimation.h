#pragma once

#include "gui/animation/ControlAnimation.h"

namespace gui {

/// Takes a plain number from its present value to another, and repaints a control, if given one, at each step.
///
/// The number must outlive the animation, as a member of an `AnimatedControl` does.
template <typename Value>
class ValueAnimation : public ControlAnimation {
public:
    ValueAnimation(Animator& owner, Control* repaintedControl, Value& animatedValue, Value endValue)
        : ControlAnimation(owner, repaintedControl, &animatedValue), value(animatedValue), start(animatedValue),
          end(endValue) {}

private:
    void apply(float progress) override {
        value = static_cast<Value>(static_cast<float>(start) + static_cast<float>(end - start) * progress);
        if (Control* repainted = control())
            repainted->invalidate();
    }

    Value& value;
    Value start;
    Value end;
};

} // namespace gui
