/*
 * Creates the parameter controller on first request and returns the same one afterwards.
 */
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

#include "framework/modulation/parameters/ModMatrixParamController.h"

ModulationMatrixOwner::ModulationMatrixOwner() = default;
// Destroying the `unique_ptr` needs the controller's complete type, which the header only
// declares.
ModulationMatrixOwner::~ModulationMatrixOwner() = default;

ModMatrixParamController& ModulationMatrixOwner::getParamController() {
    if (!paramController)
        paramController = std::make_unique<ModMatrixParamController>(*this);
    return *paramController;
}
