/*
 * Passes each value applied to the parameter on to a modulation target as its base value.
 */
#include "framework/modulation/parameters/ModulationTargetParameter.h"

#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

#include <utility>

ModulationTargetParameter::ModulationTargetParameter(GenericParameterOwner& owner, std::string name,
                                                     ModulationMatrixOwner& matrixOwner, int targetIndex)
    : FloatPluginParameter(owner, std::move(name)), matrixOwner(matrixOwner), targetIndex(targetIndex) {}

void ModulationTargetParameter::applyValue(float value) {
    FloatPluginParameter::applyValue(value);
    // The matrix is looked up at each call, since the owner may get or lose one at any time.
    // Without one, only the parameter takes the value.
    if (const ModulationMatrix* matrix = matrixOwner.getMatrix())
        matrix->getTarget(targetIndex).setBaseValue(appliedValue(value));
}
