#pragma once

#include "framework/parameters/sets/ParameterSetList.h"

class ModulationMatrixOwner;

/// The modulation targets, or sources, of a list's sets: each set has `perSet` of them, starting at `first`.
struct ModulationIndices {
    int first = 0;
    int perSet = 0;

    int firstOfSet(int set) const { return first + set * perSet; }
};

/// A list whose sets own modulation targets. Removing a set keeps the routing of the others intact.
class AbstractTargetSetList : public AbstractParameterSetList {
public:
    AbstractTargetSetList(GenericParameterOwner& owner, std::string_view name, ModulationMatrixOwner& matrixOwner,
                          ModulationIndices targets);

    ModulationIndices getTargets() const { return targets; }

    /// Also removes the slots aimed at the set, and re-aims those aimed at the sets that move.
    void removeSet(int index) override;

protected:
    ModulationMatrixOwner& getMatrixOwner() const { return matrixOwner; }

private:
    /// Returns the set's index afterwards, which differs when the sets are the slots themselves.
    int removeSlotsAimedAt(int index);

    ModulationMatrixOwner& matrixOwner;
    ModulationIndices targets;
};

template <typename Set>
using TargetParameterSetList = ParameterSetList<Set, AbstractTargetSetList>;
