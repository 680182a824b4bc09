#pragma once

#include "framework/modulation/ModulationLayout.h"

#include <memory>

class ModMatrixParamController;
class ModulationMatrix;
class ModulationMatrixParameterSet;
class ModulationSlotParameterSetList;

/// Where a modulation matrix, its layout and the parameters that store its routing find each other.
class ModulationMatrixOwner {
public:
    ModulationMatrixOwner();
    ModulationMatrixOwner(const ModulationMatrixOwner&) = delete;
    ModulationMatrixOwner& operator=(const ModulationMatrixOwner&) = delete;
    virtual ~ModulationMatrixOwner();

    ModulationLayout& getModulationLayout() { return layout; }
    const ModulationLayout& getModulationLayout() const { return layout; }

    /// The matrix is borrowed. While there is none, the parameters only store their values.
    void setMatrix(ModulationMatrix* newMatrix) { matrix = newMatrix; }
    ModulationMatrix* getMatrix() const { return matrix; }

    /// The slots' parameters, which enter themselves here when they are constructed; null before that.
    ModulationMatrixParameterSet* getSlotParameterSet() const { return slotParameterSet; }
    /// The same as a counted list, if they are one.
    ModulationSlotParameterSetList* getSlotList() const { return slotList; }

    /// Edits the routing through the slots' parameters, which must exist. Created on first use.
    ModMatrixParamController& getParamController();

private:
    friend class ModulationMatrixParameterSet;
    friend class ModulationSlotParameterSetList;

    ModulationMatrix* matrix = nullptr;
    ModulationLayout layout;
    std::unique_ptr<ModMatrixParamController> paramController;
    ModulationMatrixParameterSet* slotParameterSet = nullptr;
    ModulationSlotParameterSetList* slotList = nullptr;
};
