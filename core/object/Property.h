#pragma once

#include <type_traits>
#include <utility>

/// Anything that can be given a value of type T: a property, or a smoothed parameter.
template <typename T>
class ValueAssignable {
public:
    virtual void assign(T value) = 0;

protected:
    ~ValueAssignable() = default;
};

class AbstractProperty;

/// Holds properties and hears of their changes. It tells them apart by address.
class PropertyOwner {
public:
    virtual ~PropertyOwner() = default;

    virtual void propertyChanged(AbstractProperty& /*property*/) {}
};

/// The untyped part of every property: its one listener.
class AbstractProperty {
public:
    AbstractProperty(const AbstractProperty&) = delete;
    AbstractProperty& operator=(const AbstractProperty&) = delete;

    PropertyOwner* listener = nullptr;

protected:
    explicit AbstractProperty(PropertyOwner* listener) : listener(listener) {}
    ~AbstractProperty() = default;

    void notify() {
        if (listener)
            listener->propertyChanged(*this);
    }
};

/// For `propertyChanged`: whether the property that changed is among these.
template <typename... Properties>
bool isOneOf(const AbstractProperty& changed, const Properties&... candidates) {
    return ((&changed == &candidates) || ...);
}

/// Decides whether an assignment is a change. A type with a tolerance overloads this in its own namespace.
template <typename T>
bool propertyValuesEqual(const T& stored, const T& assigned) {
    if constexpr (std::is_floating_point_v<T>)
        return !(stored < assigned || stored > assigned); // NaN is never a change
    else
        return stored == assigned;
}

/// A value that tells its listener when it changes, before the assignment returns.
///
///     Property<float> gain{1.0f, this};
///     gain = 0.5f; // calls propertyChanged(gain)
///
/// It takes no lock and belongs to its owner's thread.
template <typename T>
class Property : public ValueAssignable<T>, public AbstractProperty {
public:
    Property() : AbstractProperty(nullptr) {}
    explicit Property(T initial, PropertyOwner* listener = nullptr)
        : AbstractProperty(listener), value(std::move(initial)) {}
    virtual ~Property() = default;

    void assign(T newValue) override {
        if (propertyValuesEqual(std::as_const(value), std::as_const(newValue)))
            return;
        value = std::move(newValue);
        notify();
    }

    /// Assigns, and returns the value it was given.
    T set(T newValue) {
        assign(newValue);
        return newValue;
    }

    void assignFrom(const Property& other) { assign(other.value); }

    /// Stores a value without telling the listener.
    void setSilently(T newValue) { value = std::move(newValue); }

    Property& operator=(T newValue) {
        assign(std::move(newValue));
        return *this;
    }

    const T& get() const { return value; }
    operator const T&() const { return value; }

private:
    T value{};
};

/// A property that clamps what it is given. NaN becomes the minimum.
template <typename T>
class LimitedProperty final : public Property<T> {
public:
    LimitedProperty(T initial, T minimum, T maximum, PropertyOwner* listener = nullptr)
        : Property<T>(initial, listener), minimum(minimum), maximum(maximum) {}

    void assign(T newValue) override {
        if (!(newValue >= minimum))
            newValue = minimum;
        else if (newValue > maximum)
            newValue = maximum;
        Property<T>::assign(newValue);
    }

    LimitedProperty& operator=(T newValue) {
        assign(newValue);
        return *this;
    }

    T minimum;
    T maximum;
};
