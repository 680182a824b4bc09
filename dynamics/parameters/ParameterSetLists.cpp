/*
 * Sets up the lists for the engine's fixed parts. Each hands its base class the first index and
 * the number per set, for the targets and then for the sources, and adds its sets in the order of
 * that numbering.
 */
#include "dynamics/parameters/ParameterSetLists.h"

#include "framework/modulation/ModulationLayout.h"

DynamicsEngine::InputParameterSetList::InputParameterSetList(GenericParameterOwner& owner,
                                                             ModulationMatrixOwner& matrixOwner)
    : ParameterSetList(owner, "Inputs", matrixOwner, {ModulationLayout::none, 0},
                       {static_cast<int>(FixedSource::audioInput), 1}) {
    numActive().setRange(1, 1);
    numActive().setAutomatable(false);
    // With one source per set, the first set gets the index of the audio input and the second the
    // index after it.
    addSet(owner);
    addSet(owner);
}

DynamicsEngine::MainParameterSetList::MainParameterSetList(GenericParameterOwner& owner,
                                                           ModulationMatrixOwner& matrixOwner)
    : ParameterSetList(owner, "Main Sources", matrixOwner, {static_cast<int>(FixedTarget::mainThreshold), 1},
                       {firstMainSource, 1}) {
    // The last value and the starting value are the same, so all main values are active from the
    // start.
    numActive().setRange(numMainValues, numMainValues);
    numActive().setAutomatable(false);
    // The position of a set equals the number of its FixedTarget, which operator[] of this list
    // relies on.
    for (int value = 0; value < numMainValues; ++value)
        addSet(owner, matrixOwner, static_cast<FixedTarget>(value));
}
