#pragma once

#include "core/object/Property.h"
#include "framework/parameters/AbstractPluginParameter.h"

#include <vector>

/// A parameter whose applied value is assigned, as a `T`, to a list of listeners.
template <typename T, typename Base = AbstractPluginParameter>
class TypedPluginParameter : public Base {
public:
    /// The listener is borrowed. It receives the values applied from now on.
    void addListener(ValueAssignable<T>& listener) { listeners.push_back(&listener); }
    void removeListener(const ValueAssignable<T>& listener) { std::erase(listeners, &listener); }

protected:
    using Base::Base;

    void assignToListeners(T value) const {
        for (ValueAssignable<T>* listener : listeners)
            listener->assign(value);
    }

private:
    std::vector<ValueAssignable<T>*> listeners;
};
