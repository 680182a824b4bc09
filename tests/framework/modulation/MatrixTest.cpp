/*
 * Checks the modulation matrix, in which slots carry a source, scaled by a level, to a target.
 * Levels are targets themselves, so slots can modulate each other. The fixture supplies
 * predictable line signals, two voices and a second calculation of each target straight from the
 * definition, which a random test compares with the matrix sample by sample. The other tests pin
 * down single rules: when a slot is global, per voice or inactive, how cycles and batches are
 * judged, when values ramp or jump, and how voices combine.
 */
#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/modulation/MatrixController.h"
#include "framework/modulation/MatrixSlot.h"
#include "framework/modulation/MatrixTarget.h"
#include "framework/modulation/VoiceMatrix.h"
#include "tests/framework/modulation/TestLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>

namespace {

using namespace test_layout;
using State = ModulationMatrix::Slot::State;
using Slots = ModulationMatrix::Controller::SlotList;

constexpr int blockSize = 32;
constexpr float sampleRate = 6400; // 10 ms are two blocks.

/// start + slope x sample number, in every block.
struct Line : wave::Source {
    using Source::Source;

    float start = 0;
    float slope = 0;
    // Shows whether and how often the matrix pulled this source.
    int numRuns = 0;

    float at(int sample) const { return start + slope * static_cast<float>(sample); }

    // The line starts again at sample 0 in each block, so a test can predict a block without
    // knowing how many went before.
    void produce(float* out, int numSamples, wave::Trigger /*trigger*/) override {
        ++numRuns;
        for (int i = 0; i < numSamples; ++i)
            out[i] = at(i);
        // Flagged as constant just for a flat line. The matrix tests look at how this flag travels
        // through slots.
        setOutputIsConstant(slope == 0);
    }
};

/// Two voices. The modules have no nodes, so their outputs are silent.
struct Matrix : testing::Test {
    Matrix() {
        environment.setSampleRate(sampleRate);
        matrix.setGlobalSource(sharedSource, &shared);
        // A target serves as a source here: whatever is set on or routed to knobTarget comes out
        // as knobSource.
        matrix.setGlobalSource(knobSource, &matrix.getGlobalTargetController(knobTarget));
        for (std::size_t i = 0; i < voices.size(); ++i) {
            voices[i] = matrix.addVoiceTracker();
            // Each voice gets its own line for the same source number, which is what makes slots
            // using voiceSource differ between voices.
            voices[i]->setSource(voiceSource, &own[i]);
        }
    }

    static ModulationLayout makeLayout() {
        ModulationLayout made;
        write(made);
        return made;
    }

    // The target is set last, so a slot that had none is connected with its source and level
    // already in place. Outside a batch each of the three calls takes effect by itself.
    void route(int slot, int source, int target, float level = 1) {
        controller.setSource(slot, source);
        controller.setLevel(slot, level);
        controller.setTarget(slot, target);
    }

    State stateOf(int slot) const { return matrix.getSlot(slot).getState(); }

    /// Runs one block.
    wave::Block render(wave::Producer& node, int numSamples = blockSize) {
        // Nodes are pulled between nextBlock and process. Each call to render is therefore a block
        // of its own, and pulling several nodes within one block has to be written out by hand.
        environment.nextBlock();
        const wave::Block block = node.pullBlock(numSamples);
        environment.process(numSamples);
        return block;
    }
    wave::Block render(int target, int numSamples = blockSize) {
        return render(voices[0]->getTargetController(target), numSamples);
    }

    /// What a target's sample should be, straight from the definition, once no ramp runs.
    double expected(int target, std::size_t voice, int sample) const {
        const ModulationMatrix::Target& record = matrix.getTarget(target);
        const double scale = expectedScale(target);
        // Audio-rate targets have no base value and, at the end, no clamping: they are the plain
        // sum of their slots.
        double sum = record.isAudioRate() ? 0 : record.getBaseValue() * scale;
        for (int slot = 0; slot < numSlots; ++slot) {
            // Slots that would close a cycle are inactive and skipped here, which also keeps the
            // recursion below from going round in circles.
            if (controller.getTarget(slot) != target || stateOf(slot) == State::inactive)
                continue;
            const int source = controller.getSource(slot);
            // The knob is itself a target and is worked out the same way. Sources without a line,
            // such as the module outputs, count as silence.
            const double signal = source == knobSource     ? expected(knobTarget, 0, sample)
                                  : source == sharedSource ? shared.at(sample)
                                  : source == voiceSource  ? own[voice].at(sample)
                                                           : 0;
            // The level is a target too, so its own base value and all slots aimed at it enter
            // through the recursion.
            sum += signal * expected(levelOf(slot), voice, sample);
        }
        // A negative scale swaps the limits: 0 and 1 at a scale of -1 become 0 and -1, and minmax
        // puts them back in order for the clamp.
        const auto [low, high] =
            std::minmax({layout.classOf(target)->minValue * scale, layout.classOf(target)->maxValue * scale});
        return record.isAudioRate() ? sum : std::clamp(sum, low, high);
    }

    // Ordinary targets have a scale of 1. A level takes on the scale of the target its slot aims
    // at, times knobScale for a knob on an amount, and changes sign if the slot is inverted. If
    // slot 0 is inverted and slot 1, also inverted, aims at the level of slot 0, their level
    // scales are -1 and (-1) x (-1) = 1.
    double expectedScale(int target) const {
        if (target < levelOf(0))
            return 1;
        const int slot = target - levelOf(0);
        const int aimedAt = controller.getTarget(slot);
        const bool scaled = controller.getSource(slot) == knobSource && layout.classNumberOf(aimedAt) == amountClass;
        return (scaled ? knobScale : 1) * expectedScale(aimedAt) * (controller.isInverted(slot) ? -1 : 1);
    }

    // The order of these members matters. The environment comes before the nodes that take it, the
    // lines come before the matrix that points at them, and the voices come last, so they are
    // destroyed while the matrix still exists.
    wave::Environment environment{blockSize};
    const ModulationLayout layout = makeLayout();
    Line shared{environment};
    std::array<Line, 2> own{Line{environment}, Line{environment}};
    ModulationMatrix matrix{environment, layout};
    ModulationMatrix::Controller& controller = matrix.getController();
    std::array<std::unique_ptr<ModulationMatrix::VoiceMatrix>, 2> voices;
};

TEST_F(Matrix, ASlotIsPerVoiceWhenItsSourceOrItsLevelIs) {
    route(0, sharedSource, amountOf(0));
    route(1, sharedSource, levelOf(0));
    EXPECT_EQ(stateOf(0), State::global);

    // Reaches slot 0 in two steps: slot 2 makes the level of slot 1 per voice, so slot 1 becomes
    // per voice, and with it the level of slot 0.
    route(2, voiceSource, levelOf(1));
    EXPECT_EQ(stateOf(0), State::perVoice);
    EXPECT_FALSE(matrix.getTarget(amountOf(0)).isAllGlobal());

    // Bypassing the one per-voice slot undoes the whole chain, not just its own state.
    controller.setBypassed(2, true);
    EXPECT_EQ(stateOf(2), State::inactive);
    EXPECT_EQ(stateOf(0), State::global);
    EXPECT_TRUE(matrix.getTarget(amountOf(0)).isAllGlobal());
}

TEST_F(Matrix, ASlotThatWouldCloseACycleWaitsUntilItIsBroken) {
    // Slot 0 leads from module 0 to module 1 and slot 1 leads back, so the later one has to wait.
    // Slot 2 aims at its own level, which is a cycle of one.
    route(0, outputOf(0), inputOf(1));
    route(1, outputOf(1), amountOf(0));
    route(2, sharedSource, levelOf(2));
    EXPECT_EQ(stateOf(0), State::perVoice);
    EXPECT_EQ(stateOf(1), State::inactive);
    EXPECT_EQ(stateOf(2), State::inactive);

    // A bypassed slot still holds its place in the graph. Otherwise lifting the bypass could close
    // a cycle.
    controller.setBypassed(0, true);
    EXPECT_FALSE(controller.isSlotConnectable(1));

    controller.setTarget(0, none);
    EXPECT_EQ(stateOf(1), State::perVoice);
}

TEST_F(Matrix, ABatchIsJudgedAsAWholeWhenItEnds) {
    {
        const ModulationMatrix::UpdateBatch outer{matrix};
        {
            const ModulationMatrix::UpdateBatch inner{matrix};
            route(0, outputOf(0), inputOf(1));
            route(1, outputOf(1), inputOf(0));
            route(2, sharedSource, inputOf(2));
        }
        // The inner batch has ended, but the outer one still holds back the judgement, so even the
        // harmless slot 2 is inactive.
        EXPECT_EQ(stateOf(2), State::inactive);
    }
    // Within a batch neither slot counts as the earlier one, so both members of the cycle are
    // refused. Slot by slot, as in the test before, the first would have stayed active.
    EXPECT_EQ(stateOf(0), State::inactive);
    EXPECT_EQ(stateOf(1), State::inactive);
    EXPECT_EQ(stateOf(2), State::global);

    {
        const ModulationMatrix::UpdateBatch batch{matrix};
        controller.setSource(1, none);
    }
    EXPECT_EQ(stateOf(0), State::perVoice) << "a slot that the batch did not touch comes back as well";
}

TEST_F(Matrix, AnyRoutingComputesBasePlusSourcesTimesLevels) {
    // Few slots make it likely that they share targets, modulate each other's levels and form
    // cycles.
    constexpr int slotsInUse = 6;
    // The fixed seed gives the same sequence in each run, so the round number in a failure message
    // can be reproduced.
    std::mt19937 random{1};
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto pickValue = [&] { return std::array{0.0f, 1.0f, 1.0f, 0.5f, 3.0f}.at(random() % 5); };
    // Half of the picks are levels, which builds chains of slots. The others run from -1 to 2.
    const auto pickTarget = [&] { return pick(2) == 0 ? levelOf(pick(slotsInUse)) : pick(4) - 1; };

    // The routing is not reset between rounds, so each round edits what the earlier ones left
    // behind.
    for (int round = 0; round < 2000; ++round) {
        std::optional<ModulationMatrix::UpdateBatch> batch;
        // About half of the rounds edit in a batch and the others slot by slot, since the two ways
        // judge cycles differently.
        if (pick(2) == 0)
            batch.emplace(matrix);
        for (int edits = pick(4); edits > 0; --edits) {
            const int slot = pick(slotsInUse);
            // Seven times in eight this is the knob or one of the two sources after it, otherwise
            // -1 or 0.
            if (pick(2) == 0)
                controller.setSource(slot, pick(8) == 0 ? pick(2) - 1 : knobSource + pick(3));
            if (pick(2) == 0)
                controller.setTarget(slot, pickTarget());
            if (pick(4) == 0)
                controller.setLevel(slot, pickValue());
            controller.setInverted(slot, pick(4) == 0);
            controller.setBypassed(slot, pick(8) == 0);
        }
        // The batch must end before rendering, because its slots are judged at that point.
        batch.reset();
        if (pick(4) == 0)
            matrix.getTarget(pick(2) == 0 ? knobTarget : amountOf(0)).setBaseValue(pickValue());
        for (Line* line : {&shared, &own[0], &own[1]}) {
            line->start = pickValue() - 1;
            // The line climbs by the picked value over a full block: 3 gives 3/32 per sample. A
            // pick of 0 makes a constant source.
            line->slope = pickValue() / blockSize;
        }

        const int numSamples = 1 + pick(blockSize);
        // Makes changed values jump instead of ramp, since the expected value holds just when no
        // ramp runs.
        environment.markDiscontinuity();
        environment.nextBlock();
        for (std::size_t voice = 0; voice < voices.size(); ++voice) {
            for (const int target : {inputOf(0), amountOf(0), inputOf(1)}) {
                const wave::Block block = voices[voice]->getTargetController(target).pullBlock(numSamples);
                for (int i = 0; i < numSamples; ++i) {
                    ASSERT_NEAR(block[i], expected(target, voice, i), 1e-4) << "round " << round;
                    // Checks one direction: a block flagged as constant must be flat, while a flat
                    // block may go without the flag.
                    ASSERT_TRUE(!block.isConstant || block[i] == block[0]) << "round " << round;
                }
            }
        }
        environment.process(numSamples);
    }
}

TEST_F(Matrix, ALoneSignalPassesByPointerAndConstantsStayConstant) {
    // A sloping source, so its blocks are not constant and the constant result for the amount
    // below cannot come from it.
    own[0].slope = 1;
    route(0, voiceSource, inputOf(0));
    route(1, voiceSource, amountOf(0), 0);
    // The amount becomes 3 x 0.5 x 2 = 3, because a knob routed to an amount has a scale of 2. The
    // voice source on the same target adds nothing at its level of 0.
    route(2, knobSource, amountOf(0), 0.5f);
    matrix.getTarget(knobTarget).setBaseValue(3);
    environment.markDiscontinuity();

    for (int block = 1; block <= 2; ++block) {
        const float* samples = render(inputOf(0)).samples;
        // With one source at a level of 1 there is nothing to compute, so the target hands on the
        // source's own buffer.
        EXPECT_EQ(samples, own[0].current().samples);
        EXPECT_TRUE(render(amountOf(0)).isConstantAt(3));
        // Each pass renders two blocks, one for the input and one for the amount. The source is
        // pulled in both, which makes 2 runs after the first pass and 4 after the second.
        EXPECT_EQ(own[0].numRuns, 2 * block) << "a source keeps running at a level of 0";
    }
    EXPECT_TRUE(render(inputOf(1)).isConstantAt(0));
    // No slot uses the shared line, so it is never pulled.
    EXPECT_EQ(shared.numRuns, 0);
}

TEST_F(Matrix, AKnobAtRestRampsWhenMovedButJumpsAfterADiscontinuityOrABlockThatOnlyPassed) {
    route(0, knobSource, amountOf(0), 0.5f);
    // Lets the value stand still for a few blocks, so that the next change counts as a move from
    // rest.
    for (int block = 0; block < 3; ++block)
        render(amountOf(0));

    // A large jump takes 20 ms, which are four blocks.
    matrix.getTarget(knobTarget).setBaseValue(8);
    // From 0 to 8 in four blocks is 2 per block, so the blocks start at 0, 2, 4 and 6, and the
    // fifth is constant at 8.
    for (const float start : {0.0f, 2.0f, 4.0f, 6.0f}) {
        const wave::Block block = render(amountOf(0));
        EXPECT_FALSE(block.isConstant);
        EXPECT_NEAR(block[0], start, 0.05f);
    }
    EXPECT_TRUE(render(amountOf(0)).isConstantAt(8));

    // The same kind of change after a discontinuity shows no ramp: the next block is already
    // constant at the new value.
    environment.markDiscontinuity();
    matrix.getTarget(knobTarget).setBaseValue(1);
    EXPECT_TRUE(render(amountOf(0)).isConstantAt(1));

    // A stopped graph hears nothing, however still the value stood before.
    environment.nextBlock();
    environment.process(blockSize, wave::ProcessMode::advanceOnly);
    matrix.getTarget(knobTarget).setBaseValue(8);
    EXPECT_TRUE(render(amountOf(0)).isConstantAt(8));
}

TEST_F(Matrix, InvertingASlotTurnsItsLevelRoundAtOnce) {
    struct Counter : ModulationMatrix::Target::Listener {
        int count = 0;
        void targetChanged(const ModulationMatrix::Target& /*target*/) override { ++count; }
    } listener;
    shared.start = 3;
    route(0, sharedSource, amountOf(0));
    render(amountOf(0));
    ModulationMatrix::Target& level = matrix.getTarget(levelOf(0));
    // Attached after the first render, so the count covers nothing but the inversion.
    level.setListener(&listener);

    controller.setInverted(0, true);

    // The result turns from 3 to -3 with no ramp through zero, although a level that is moved
    // would normally glide.
    EXPECT_TRUE(render(amountOf(0)).isConstantAt(-3));
    // The range of the level is mirrored along with its sign, and the listener hears of the whole
    // change once.
    EXPECT_EQ(level.getLowerBound(), -levelLimit);
    EXPECT_EQ(listener.count, 1);
}

TEST_F(Matrix, FeedbackThatTheLayoutDoesNotDeclareReadsAsSilence) {
    matrix.getTarget(knobTarget).setBaseValue(2);
    // The knob is routed to itself. If the loop were heard, the result would leave 2, but the
    // feedback adds silence to the base value.
    route(0, knobSource, knobTarget);
    EXPECT_TRUE(render(matrix.getGlobalTargetController(knobTarget)).isConstantAt(2));
}

TEST_F(Matrix, OtherVoicesRaiseAGlobalTargetByTheirGain) {
    own[0].start = 0.2f;
    own[1].start = 0.7f;
    route(0, voiceSource, amountOf(0));
    // For a per-voice target the global controller blends the voices into one signal.
    wave::Producer& combined = matrix.getGlobalTargetController(amountOf(0));
    EXPECT_FLOAT_EQ(render(combined)[0], 0.2f);

    voices[1]->gain().parameter.setValue(0.5f, 0);
    voices[1]->activate();
    // Voice 1 lifts the value by its gain times its lead: 0.2 + 0.5 x (0.7 - 0.2) = 0.45.
    EXPECT_FLOAT_EQ(render(combined)[blockSize - 1], 0.45f);

    own[1].start = 0.1f;
    // At 0.1 the other voice lies below the current 0.2. It can raise the result but not pull it
    // down.
    EXPECT_FLOAT_EQ(render(combined)[0], 0.2f);
}

TEST_F(Matrix, AVoiceAtFullGainTakesOverWhileTheOldOneFadesOut) {
    own[0].start = 1;
    route(0, voiceSource, amountOf(0));
    wave::Producer& combined = matrix.getGlobalTargetController(amountOf(0));
    render(combined);

    voices[1]->gain().parameter.setValue(1, 0);
    // The old voice fades over 0.02 s, which is 128 samples at this rate, or four blocks.
    voices[1]->activate(0.02f);
    render(combined);
    EXPECT_EQ(matrix.getCurrentVoice(), voices[1].get());
    // The render above covered the fall from 1 to 0.75, so each of these blocks starts a quarter
    // lower. The new voice's own line stays at 0, which leaves the old voice's share alone in the
    // result.
    for (const float fading : {0.75f, 0.5f, 0.25f, 0.0f})
        EXPECT_NEAR(render(combined)[0], fading, 0.01f);
    render(combined);
    // The new voice is current but not listed here, so the list is empty once the old one has
    // faded out.
    EXPECT_TRUE(matrix.getActiveVoices().empty());

    // Removing the current voice hands the target back to the remaining one, whose line stands at
    // 1.
    voices[1].reset();
    EXPECT_EQ(render(combined)[0], 1);
}

TEST_F(Matrix, TheControllerFindsAndClearsSlots) {
    route(3, knobSource, amountOf(0));
    route(0, sharedSource, amountOf(0));
    route(1, voiceSource, levelOf(3));
    route(4, knobSource, levelOf(1));

    EXPECT_EQ(controller.findFreeSlot(), 2);
    // Slot 3 was routed first and is expected first. The search by group further down expects the
    // same two slots in order of their numbers.
    EXPECT_EQ(controller.findSlotsByTarget(amountOf(0)), (Slots{3, 0}));
    // Covers the levels of slots 1 to 3. Slot 1 aims at level 3 and slot 4 at level 1, so both are
    // found.
    EXPECT_EQ(controller.findSlotsByTargetRange(levelOf(1), 3), (Slots{1, 4}));
    EXPECT_EQ(controller.findSlotsBySourceRange(sharedSource, 2), (Slots{0, 1}));
    EXPECT_EQ(controller.findSlotsByGroup(knobGroup, levelClass), (Slots{4}));
    EXPECT_EQ(controller.findSlotsByGroup(controller.any, amountClass), (Slots{0, 3}));

    Slots cleared;
    // Slots 3 and 4 use the knob. Slot 1 goes as well, because it modulated the level of slot 3
    // and has nothing left to act on.
    controller.releaseSource(knobSource, cleared);
    EXPECT_EQ(cleared, (Slots{3, 1, 4}));
    EXPECT_EQ(controller.findSlotsByGroup(controller.any, controller.any), (Slots{0}));

    for (int slot = 0; slot < numSlots; ++slot)
        route(slot, sharedSource, inputOf(0));
    EXPECT_EQ(controller.findFreeSlot(), none);
    // A bypassed slot counts as free even though it keeps its routing, so it may be handed out
    // when no empty one is left.
    controller.setBypassed(7, true);
    EXPECT_EQ(controller.findFreeSlot(), 7);
}

TEST(MatrixBanks, ATargetReadsTheBankOfItsClass) {
    ModulationLayout layout;
    write(layout);
    layout.sourceBanks = 2;
    // Targets of this class read their sources from the second bank, while the other classes stay
    // with the first.
    layout.getTarget(amountClass).secondBank = true;
    wave::Environment environment{blockSize};
    FloatParameterSource first{environment, 1};
    FloatParameterSource second{environment, 2};
    ModulationMatrix matrix{environment, layout};
    matrix.setGlobalSource(sharedSource, 0, &first);
    matrix.setGlobalSource(sharedSource, 1, &second);
    // Both slots name the same source at a level of 1 and differ in target alone. The input
    // therefore yields 1 from the first bank and the amount 2 from the second.
    for (const int slot : {0, 1}) {
        matrix.getController().setSource(slot, sharedSource);
        matrix.getController().setTarget(slot, slot == 0 ? inputOf(0) : amountOf(0));
        matrix.getController().setLevel(slot, 1);
    }

    environment.nextBlock();
    EXPECT_EQ(matrix.getGlobalTargetController(inputOf(0)).pullBlock(blockSize)[0], 1);
    EXPECT_EQ(matrix.getGlobalTargetController(amountOf(0)).pullBlock(blockSize)[0], 2);
}

} // namespace
