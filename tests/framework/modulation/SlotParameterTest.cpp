/*
 * Checks how plugin parameters drive a modulation matrix: names and indices, claiming slots,
 * rerouting without allocation, and removing modules or slots. The fixture puts a slot list and a
 * module list over one matrix owner, whose layout comes from the test header. Routes are written
 * and read back through the owner's parameter controller. The order of construction matters,
 * because it fixes the parameter indices.
 */
#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/VoiceMatrix.h"
#include "framework/modulation/parameters/ModMatrixParamController.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/modulation/parameters/ModulationSlotParameterSetList.h"
#include "framework/modulation/parameters/SourceParameterSetList.h"
#include "tests/framework/modulation/TestLayout.h"
#include "tests/framework/parameters/RecordingOwner.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using namespace test_layout;

/// The source and target of each slot in use.
using Routing = std::vector<std::pair<int, int>>;

struct ModuleSet : PluginParameterSet {
    ModuleSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner, int module)
        : PluginParameterSet(owner), amount(*this, "Amount", matrixOwner, amountOf(module)) {}

    ModulationTargetParameter amount;
};

struct SlotParameters : testing::Test {
    SlotParameters() {
        write(matrixOwner.getModulationLayout());
        for (int slot = 0; slot < numSlots; ++slot)
            slots.getSet(slot).configureDefaults();
        // Module m has two targets from inputOf(0) + 2 * m, its input and amount, and one source,
        // outputOf(0) + m. The list is made after the slots, so its count gets the index that
        // follows theirs.
        modules = std::make_unique<SourceParameterSetList<ModuleSet>>(
            owner, "Modules", matrixOwner, ModulationIndices{inputOf(0), 2}, ModulationIndices{outputOf(0), 1});
        modules->numActive().setRange(numModules, numModules);
        for (int module = 0; module < numModules; ++module)
            modules->addSet(owner, matrixOwner, module);
    }

    void addRouting(const Routing& added) {
        ModMatrixParamController& controller = matrixOwner.getParamController();
        for (const auto& [source, target] : added) {
            // Each call takes the slot it returns into use, so the routes land in slots 0, 1, 2
            // and so on, in the order given.
            const int slot = controller.findFreeSlot();
            controller.setSource(slot, source);
            controller.setTarget(slot, target);
        }
    }

    Routing routing() {
        const ModMatrixParamController& controller = matrixOwner.getParamController();
        Routing found;
        // Slots past the active count are left out, so a comparison also shows whether a removal
        // lowered the count.
        for (int slot = 0; slot < slots.getNumActive(); ++slot)
            found.emplace_back(controller.getSource(slot), controller.getTarget(slot));
        return found;
    }

    RecordingOwner owner;
    ModulationMatrixOwner matrixOwner;
    // Needs both owners, so it is declared after them.
    ModulationSlotParameterSetList slots{owner, matrixOwner, buildNumberedNameList("Source", numSources, "Out"),
                                         buildNumberedNameList("Target", numTargets, "In"), levelOf(0)};
    std::unique_ptr<SourceParameterSetList<ModuleSet>> modules;
};

// A single module drops the number, a one-letter prefix joins its number without a space, and an
// empty prefix leaves the bare items.
TEST(NumberedNames, NumberEachItemOfEachModule) {
    EXPECT_EQ(buildNumberedNameList("Det", 2, "In,Knee"), "Det 1 In,Det 1 Knee,Det 2 In,Det 2 Knee");
    EXPECT_EQ(buildNumberedNameList("Det", 1, "In,Knee"), "Det In,Det Knee");
    EXPECT_EQ(buildNumberedNameList("D", 2, "In"), "D1 In,D2 In");
    EXPECT_EQ(buildNumberedNameList("", 1, "In,Knee"), "In,Knee");
    EXPECT_EQ(buildNumberedNameList("Det", 0, "In"), "");
}

// After the count at index 0 each slot takes five indices, so slot n, counted from 1, starts at 5
// * n - 4. Slot 80 starts at 396 and ends with its target at 400, which leaves 401 for the module
// count.
TEST_F(SlotParameters, RegisterInTheOrderThatStoredValuesRelyOn) {
    for (const auto& [index, name] : {std::pair{0, "Num Active Slots"},
                                      {1, "Slot 1 Source"},
                                      {2, "Slot 1 Level"},
                                      {3, "Slot 1 Bypassed"},
                                      {4, "Slot 1 Inverted"},
                                      {400, "Slot 80 Target"},
                                      {401, "Num Active Modules"}})
        EXPECT_EQ(owner.getParameter(index).getName(), name);

    const ModulationSlotParameterSet& slot = slots.getSet(0);
    // Position 0 means that no source is chosen, so source s sits at position s + 1. Targets work
    // alike, which makes their maximum equal to the number of targets, not one less.
    EXPECT_EQ(slot.source.valueToString(0), "< Source >");
    EXPECT_EQ(slot.source.valueToString(1), "Source 1 Out");
    EXPECT_EQ(slot.target.getMax(), numTargets);
    EXPECT_FLOAT_EQ(matrixOwner.getParamController().defaultLevel, 0.16f);
}

TEST_F(SlotParameters, AreTakenIntoUseUntilNoneIsLeft) {
    ModMatrixParamController& controller = matrixOwner.getParamController();
    // No source or target is set here: asking for a free slot is enough to claim it.
    for (int slot = 0; slot < numSlots; ++slot)
        ASSERT_EQ(controller.findFreeSlot(), slot);
    EXPECT_EQ(controller.findFreeSlot(), none);
    EXPECT_EQ(slots.getNumActive(), numSlots);
}

TEST_F(SlotParameters, RerouteEverySlotOfAMatrixWithoutAllocating) {
    constexpr int blockSize = 16;
    wave::Environment environment{blockSize};
    FloatParameterSource signal{environment, 0.125f};
    ModulationMatrix matrix{environment, matrixOwner.getModulationLayout()};
    matrixOwner.setMatrix(&matrix);
    const auto voice = matrix.addVoiceTracker();
    voice->setSource(voiceSource, &signal);
    wave::Producer& amount = voice->getTargetController(amountOf(1));
    ModMatrixParamController& controller = matrixOwner.getParamController();

    // Counting starts once the matrix, voice and producer exist, so it covers the rerouting and
    // the block but not the set-up.
    const AllocationCounter allocations;
    {
        const ModulationMatrix::UpdateBatch batch{matrix};
        modules->getSet(1).amount.setValue(1, ChangeFlags::none);
        for (int slot = 0; slot < numSlots; ++slot) {
            controller.setSource(slot, voiceSource);
            controller.setLevel(slot, 1);
            // Slots 0 to 29 are bypassed, 30 to 69 add the signal and 70 to 79 subtract it.
            controller.setBypassed(slot, slot < 30);
            controller.setInverted(slot, slot >= 70);
            controller.setTarget(slot, amountOf(1));
        }
    }
    environment.nextBlock();
    const wave::Block block = amount.pullBlock(blockSize);
    environment.process(blockSize);

    EXPECT_EQ(allocations.count(), 0);
    // At level 1, 40 slots add 0.125 and 10 subtract it: 1 + 30 * 0.125 = 4.75. The amount's limit
    // is 10, so clamping plays no part.
    EXPECT_FLOAT_EQ(block[blockSize - 1], 1 + (40 - 10) * 0.125f);
}

TEST_F(SlotParameters, RemovingAModuleTakesItsSlotsAlongAndKeepsTheRest) {
    // Slots 1, 2 and 3 have an end in module 1 and go with it. Slot 7 goes too, because it
    // modulates the level of slot 1.
    addRouting({{sharedSource, inputOf(0)},
                {outputOf(0), inputOf(1)},
                {outputOf(1), inputOf(2)},
                {outputOf(1), levelOf(2)},
                {outputOf(2), amountOf(0)},
                {knobSource, levelOf(4)},
                {knobSource, amountOf(2)},
                {knobSource, levelOf(1)}});
    modules->getSet(2).amount.setValue(0.75f, ChangeFlags::none);

    modules->removeSet(1);

    // Slots 0, 4, 5 and 6 close up to 0 to 3. Module 2 is now module 1, so its output and amount
    // are renumbered, and levelOf(4) becomes levelOf(1) because old slot 4 is now slot 1.
    EXPECT_EQ(routing(), (Routing{{sharedSource, inputOf(0)},
                                  {outputOf(1), amountOf(0)},
                                  {knobSource, levelOf(1)},
                                  {knobSource, amountOf(1)}}));
    EXPECT_EQ(modules->getSet(1).amount.getValue(), 0.75f);
    EXPECT_EQ(owner.outermostBrackets, 1);
    EXPECT_EQ(owner.openBrackets, 0);
}

TEST_F(SlotParameters, RemovingASlotTakesOnlyItsModulatorsAlong) {
    addRouting({{knobSource, levelOf(2)},
                {voiceSource, levelOf(1)},
                {sharedSource, amountOf(0)},
                {sharedSource, inputOf(1)},
                {knobSource, levelOf(3)}});

    // Slot 0 goes too, as it modulates the level of slot 2. Old slots 1, 3 and 4 become 0, 1 and
    // 2, so the level targets 1 and 3 turn into 0 and 1.
    slots.removeSet(2);
    EXPECT_EQ(routing(), (Routing{{voiceSource, levelOf(0)}, {sharedSource, inputOf(1)}, {knobSource, levelOf(1)}}));

    // This slot modulates its own level, so no other slot goes along.
    slots.removeSet(0);
    EXPECT_EQ(routing(), (Routing{{sharedSource, inputOf(1)}, {knobSource, levelOf(0)}}));
}

} // namespace
