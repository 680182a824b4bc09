/*
 * Connects the base controller's searches, clearing and cycle check to a matrix's routing by
 * supplying the single-slot reads and writes they are built on. Lookup by target and the cycle
 * walk are replaced too, while the other searches keep the base's scan in ascending slot order.
 */
#pragma once

#include "framework/modulation/MatrixController.h"

/// The controller that works on a matrix's own slots. Slots found by target come in the order they were aimed.
class InternalController final : public ModulationMatrix::Controller {
public:
    explicit InternalController(ModulationMatrix& matrix) : Controller(matrix.getLayout()), matrix(matrix) {}

    // A bracket defers nothing here; an `UpdateBatch` on the matrix does that.
    void beginChange() override {}
    void endChange() override {}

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

    SlotList findSlotsByTargets(std::span<const int> wanted) const override;
    SlotList findSlotsByTarget(int target) const override;

private:
    // Has to mark a target before following its slots: `isSlotConnectable` reads the marks, and
    // they end the recursion on a cycle.
    void visitTarget(int target) override;

    ModulationMatrix& matrix;
};
