#pragma once

#include "framework/modulation/MatrixController.h"

class ModulationMatrixOwner;
class ModulationMatrixParameterSet;
class ModulationSlotParameterSet;

/// Reads and edits a routing through the slots' parameters, so that their owner hears of every edit.
class ModMatrixParamController final : public ModulationMatrix::Controller {
public:
    /// The owner's slot parameters must exist.
    explicit ModMatrixParamController(const ModulationMatrixOwner& matrixOwner);

    void beginChange() override;
    void endChange() override;

    int getSource(int slot) const override;
    int getTarget(int slot) const override;
    float getLevel(int slot) const override;
    bool isBypassed(int slot) const override;
    bool isInverted(int slot) const override;

    void setSource(int slot, int source) override;
    void setTarget(int slot, int target) override;
    void setLevel(int slot, float level) override;
    void setBypassed(int slot, bool bypassed) override;
    void setInverted(int slot, bool inverted) override;

    /// Where the slots are a counted list, takes the next one into use.
    int findFreeSlot() override;

private:
    ModulationSlotParameterSet& parametersOf(int slot) const;

    const ModulationMatrixOwner& matrixOwner;
};
