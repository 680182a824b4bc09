#pragma once

#include "framework/parameters/AbstractIndexedParameter.h"
#include "framework/parameters/TypedPluginParameter.h"

#include <concepts>
#include <initializer_list>
#include <utility>

/// A stepped parameter: a switch, a count or a choice. `T` is bool, int or an enumeration.
///
///     slope.setRange(Slope::db48, Slope::db12);
///     slope.setValueList({Slope::db6, Slope::db12, Slope::db24, Slope::db48});
///     slope.setValueNames("6,12,24,48");
template <typename T>
class IndexedPluginParameter : public TypedPluginParameter<T, AbstractIndexedParameter> {
public:
    IndexedPluginParameter(GenericParameterOwner& owner, std::string name)
        : TypedPluginParameter<T, AbstractIndexedParameter>(owner, std::move(name)) {}

    /// Every form of `setRange` forgets the names and makes the default the value, without telling the owner.
    void setRange(T minimum, T maximum, T newDefault) {
        this->declareRange(static_cast<int>(minimum), static_cast<int>(maximum), static_cast<int>(newDefault));
    }
    /// From 0 to `maximum`.
    void setRange(T maximum, T newDefault) { setRange(T{}, maximum, newDefault); }
    void setRange(bool newDefault) requires std::same_as<T, bool> { setRange(false, true, newDefault); }

    /// Offers only these raw values, at the positions from `firstPosition` up, whatever range was set.
    void setValueList(std::initializer_list<T> values, int firstPosition = 0) {
        std::vector<int> rawValues;
        rawValues.reserve(values.size());
        for (const T raw : values)
            rawValues.push_back(static_cast<int>(raw));
        this->declareValueList(std::move(rawValues), firstPosition);
    }

    T getRawValue() const { return static_cast<T>(this->currentRaw()); }

    /// Sets the position that `raw` has, and returns `raw`.
    T setRawValue(T raw) {
        this->setValue(static_cast<float>(this->positionOf(static_cast<int>(raw))), ChangeFlags::none);
        return raw;
    }

    void applyValue(float value) override { this->assignToListeners(appliedValue(value)); }

protected:
    /// What the consumers receive when `value` is applied.
    T appliedValue(float value) const { return static_cast<T>(this->rawAt(value)); }
};
