#pragma once

#include "framework/modulation/parameters/TargetParameterSetList.h"

/// A list whose sets own modulation sources as well as targets. The matrix owner must have a slot list.
class AbstractSourceSetList : public AbstractTargetSetList {
public:
    AbstractSourceSetList(GenericParameterOwner& owner, std::string_view name, ModulationMatrixOwner& matrixOwner,
                          ModulationIndices targets, ModulationIndices sources);

    ModulationIndices getSources() const { return sources; }

    /// Also removes the slots that use the set's sources, and lets the others follow the sets that move.
    void removeSet(int index) override;

private:
    ModulationIndices sources;
};

template <typename Set>
using SourceParameterSetList = ParameterSetList<Set, AbstractSourceSetList>;
