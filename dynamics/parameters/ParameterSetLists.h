#pragma once

#include "core/text/NumberText.h"
#include "dynamics/Layout.h"
#include "dynamics/parameters/FixedParameterSets.h"
#include "framework/modulation/parameters/SourceParameterSetList.h"

/// The audio input and the trigger input.
class DynamicsEngine::InputParameterSetList final : public SourceParameterSetList<InputParameterSet> {
public:
    InputParameterSetList(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner);
};

/// One set for each main value.
class DynamicsEngine::MainParameterSetList final : public SourceParameterSetList<MainParameterSet> {
public:
    MainParameterSetList(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner);

    [[nodiscard]] ModulationTargetParameter& operator[](FixedTarget type) const {
        return getSet(static_cast<int>(type)).value;
    }
};

/// As many sets of one kind of module as the layout asks for, none of them active at first.
template <typename Set>
class DynamicsEngine::ModuleParameterSetList final : public SourceParameterSetList<Set> {
public:
    /// The sets are called "<setName> 1", "<setName> 2" and so on.
    ModuleParameterSetList(const Layout& layout, GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                           ModuleKind kind, std::string_view listName, std::string_view setName)
        : SourceParameterSetList<Set>(owner, listName, matrixOwner,
                                      {firstTargetIndex(layout, kind), infoOf(kind).numTargets()},
                                      {firstSourceIndex(layout, kind), infoOf(kind).numSources}) {
        this->numActive().setRange(layout.numSets[kind], 0);
        for (int set = 0; set < layout.numSets[kind]; ++set) {
            this->addSet(owner, matrixOwner, std::string{setName} + ' ' + formatInt(set + 1),
                         ModuleTargets{firstTargetIndex(layout, kind, set)});
        }
    }
};
