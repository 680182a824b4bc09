/*
 * Checks lists of parameter sets: how indices and set ids are handed out, how the active count
 * switches nodes, and how a removal shifts values down, also in a parallel list. The fixture
 * registers one parameter and then two equal lists with the same owner, so the expected indices
 * follow from the order of its members.
 */
#include "dsp/smoothing/FloatParameterSource.h"
#include "framework/parameters/sets/ParameterSetList.h"
#include "tests/framework/parameters/RecordingOwner.h"

#include <gtest/gtest.h>

namespace {

struct FilterSet : PluginParameterSet {
    explicit FilterSet(GenericParameterOwner& owner) : PluginParameterSet(owner, "Filter") { gain.setRange(0, 9, 0); }

    FloatPluginParameter gain{*this, "Gain"};
    IndexedPluginParameter<bool> solo{*this, "Solo"};
};

/// Three sets in use, with the gains 1, 2 and 3.
struct FilterList : ParameterSetList<FilterSet> {
    explicit FilterList(GenericParameterOwner& owner) : ParameterSetList(owner, "Filters") {
        numActive().setRange(1, 3, 3);
        for (const float gain : {1.0f, 2.0f, 3.0f})
            addSet(owner).gain.setValue(gain, ChangeFlags::none);
    }

    std::vector<float> gains() const {
        return {getSet(0).gain.getValue(), getSet(1).gain.getValue(), getSet(2).gain.getValue()};
    }
};

struct ParameterSets : testing::Test {
    RecordingOwner owner;
    // Takes index 0, so the first list has its count at 1 and its sets at 2 to 7, and the parallel
    // list begins at 8.
    FloatPluginParameter before{owner, "Before"};
    FilterList list{owner};
    FilterList parallel{owner};
};

TEST_F(ParameterSets, ContinueTheRootOwnersNumbering) {
    ParameterList collected{owner};
    list.collectParameters(collected);

    ASSERT_EQ(collected.size(), 7);
    for (int i = 0; i < collected.size(); ++i)
        EXPECT_EQ(collected[i].getIndex(), i + 1);
    EXPECT_EQ(collected[0].getName(), "Num Active Filters");
    // After the count come two parameters per set, so entry 3 is the gain of the second set; ids
    // start at 1.
    EXPECT_EQ(collected[3].getOwner().getSetId(), 2);

    for (const auto& [index, contained] : {std::pair{-1, true}, {0, false}, {1, true}, {7, true}, {8, false}})
        EXPECT_EQ(list.containsParameter(index), contained) << index;
    list.addParallelList(parallel);
    EXPECT_TRUE(list.containsParameter(8));
}

TEST_F(ParameterSets, TheCountEnablesTheNodesOfTheSetsInUse) {
    wave::Environment environment{16};
    FloatParameterSource first{environment, 0};
    FloatParameterSource third{environment, 0};
    // The second set has no node, which a null entry stands for.
    const AbstractParameterSetList::ProducerTable nodes{&first, nullptr, &third};
    list.addListener(nodes);

    list.numActive().setRawValue(2);
    EXPECT_TRUE(first.enabled());
    EXPECT_FALSE(third.enabled());
    list.numActive().setRawValue(3);
    EXPECT_TRUE(third.enabled());
}

TEST_F(ParameterSets, RemovingASetMovesTheLaterOnesDownInOneBracket) {
    list.addParallelList(parallel);

    list.removeSet(1);
    EXPECT_EQ(list.getNumActive(), 2);
    // The gain 3 moves down, and the set that falls out of use returns to its default of 0.
    EXPECT_EQ(list.gains(), (std::vector<float>{1, 3, 0}));
    EXPECT_EQ(parallel.gains(), list.gains());

    // None of these removals does anything: set 2 is out of use, -1 is no set, and the last set
    // has to stay because the count's minimum is 1.
    list.removeSet(2);
    list.removeSet(-1);
    list.numActive().setRawValue(1);
    list.removeSet(0);
    EXPECT_EQ(list.gains(), (std::vector<float>{1, 3, 0}));
    EXPECT_EQ(owner.outermostBrackets, 1);
    EXPECT_EQ(owner.openBrackets, 0);

    list.resetToDefaults();
    EXPECT_EQ(parallel.gains(), (std::vector<float>{0, 0, 0}));
    // The count keeps its 1, though its default is 3.
    EXPECT_EQ(list.getNumActive(), 1);
}

} // namespace
