#pragma once

#include "framework/parameters/sets/AbstractParameterSetList.h"

#include <memory>
#include <utility>
#include <vector>

/// A list of class `Base` that owns sets of class `Set`.
template <typename Set, typename Base = AbstractParameterSetList>
class ParameterSetList : public Base {
public:
    using Base::Base;

    /// Constructs the next set from the arguments. Add all sets before the owner gets any other parameter.
    template <typename... Arguments>
    Set& addSet(Arguments&&... arguments) {
        return *sets.emplace_back(std::make_unique<Set>(std::forward<Arguments>(arguments)...));
    }

    int getNumSets() const override { return static_cast<int>(sets.size()); }
    Set& getSet(int index) const override { return *sets[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<Set>> sets;
};
