#pragma once

#include "framework/parameters/AbstractPluginParameter.h"

#include <atomic>

/// A parameter of class `Base` that hands its stored value on to a second parameter whenever it is set, changed
/// or not.
template <typename Base>
class ForwardPluginParameter : public Base {
public:
    using Base::Base;

    /// The target is borrowed; null ends the forwarding. Any thread may re-aim the parameter.
    void setForwardTarget(AbstractPluginParameter* target) { forwardTarget = target; }
    AbstractPluginParameter* getForwardTarget() const { return forwardTarget; }

    void setValue(float value, ChangeFlags flags) override {
        Base::setValue(value, flags);
        if (AbstractPluginParameter* target = forwardTarget)
            forward(*target, this->getValue(), flags);
    }

    /// Hands the stored value to `target` once, for an owner that chooses the moment and the thread itself.
    void forwardTo(AbstractPluginParameter& target) const { forward(target, this->getValue(), ChangeFlags::none); }

protected:
    /// Override to convert the value into the target's range.
    virtual void forward(AbstractPluginParameter& target, float value, ChangeFlags flags) const {
        target.setValue(value, flags);
    }

private:
    std::atomic<AbstractPluginParameter*> forwardTarget = nullptr;
};
