#pragma once

#include "framework/parameters/FloatPluginParameter.h"

class ModulationMatrixOwner;

/// A continuous parameter whose inner value is the base value of a modulation target.
class ModulationTargetParameter : public FloatPluginParameter {
public:
    ModulationTargetParameter(GenericParameterOwner& owner, std::string name, ModulationMatrixOwner& matrixOwner,
                              int targetIndex);

    int getTargetIndex() const { return targetIndex; }

    void applyValue(float value) override;

private:
    ModulationMatrixOwner& matrixOwner;
    int targetIndex;
};
