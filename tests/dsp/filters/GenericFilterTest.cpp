/*
 * Checks a filter chiefly by the sound it makes: signals play through it in a FilterRig, and the
 * output is held against analytic levels, an earlier run or a second filter. Side gives a filter
 * its own unit and the rig's input, so that several can be pulled in one rig. Renders on one
 * filter follow on from each other, because its memories, its parameters and the rig's environment
 * outlive a render, and several tests depend on that order.
 */
#include "dsp/filters/GenericFilter.h"

#include "dsp/filters/BiQuadFilterUnit.h"
#include "tests/dsp/filters/FilterRig.h"
#include "tests/support/AllocationCounter.h"

#include <deque>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Signal = FilterRig::Signal;
using Response = GenericFilter::Response;
using Slope = GenericFilter::Slope;

/// A filter with a unit of its own, connected to the rig's input.
struct Side : GenericFilter {
    Side(FilterRig& rig, Response kind, Slope steepness, float hz)
        : GenericFilter(rig.environment), ownUnit(rig.environment) {
        input = &rig.input;
        // The unit lives inside this object, so a copied or moved Side would still point at the
        // old one. A container must leave its elements where they are.
        unit = &ownUnit;
        response = kind;
        slope = steepness;
        // The frequency is in octaves, as log2 of Hz: 1000 Hz is 9.966.
        frequency.assign(std::log2(hz));
    }

    BiQuadFilter ownUnit;
};

TEST(GenericFilter, PlaysItsAnalyticResponse) {
    struct Case {
        Response response;
        Slope slope;
        float rate, cutoffHz, resonance;
        double hz, expectedDb;
    };
    // Each 12 dB of slope is 3.0103 dB down at the cutoff, so 48 dB gives four times that. An
    // octave beyond the cutoff it is 40 log10(1 + 2^4), about 49.22 dB. The band-pass edges follow
    // from Q: 1 at resonance 0 gives 100 (sqrt(1.25) + 0.5) = 161.803 Hz, and 2 at resonance 1
    // gives 128.078 Hz.
    for (const Case& c : {
             Case{Response::lowPass, Slope::db12, 44100, 1000, 0, 1000, -3.0103},
             {Response::lowPass, Slope::db24, 44100, 1000, 0, 1000, -6.0206},
             {Response::lowPass, Slope::db48, 44100, 1000, 0, 1000, -12.0412},
             {Response::lowPass, Slope::db48, 44100, 100, 0, 200, -49.222},
             {Response::highPass, Slope::db48, 44100, 200, 0, 100, -49.222},
             {Response::highPass, Slope::db12, 44100, 1000, 1, 1000, 33.979},  // Q = 50
             {Response::lowPass, Slope::db12, 44100, 1e6f, 0, 21609, -3.0103}, // held at 0.49 of the rate
             {Response::bandPass, Slope::db12, 44100, 100, 0, 100, 0},
             {Response::bandPass, Slope::db12, 44100, 100, 0, 161.803, -3.0103}, // the upper edge
             {Response::bandPass, Slope::db12, 44100, 100, 1, 128.078, -3.0103},
             {Response::lowPass, Slope::db48, 384000, 20, 0, 20, -12.0412}, // beyond single precision
             {Response::highPass, Slope::db48, 96000, 5, 0, 5, -12.0412},
         }) {
        FilterRig rig{c.rate};
        Side filter{rig, c.response, c.slope, c.cutoffHz};
        filter.resonance.assign(c.resonance);
        // Ten periods of the cutoff on top of 8192 samples let the response die away before it is
        // cut short: 20 Hz at 384 kHz takes 200192 samples.
        const int length = 8192 + static_cast<int>(10.0f * c.rate / c.cutoffHz);
        EXPECT_NEAR(rig.responseDb(rig.render(filter, FilterRig::impulse(length)), c.hz), c.expectedDb, 0.01)
            << c.cutoffHz << " Hz, measured at " << c.hz;
    }
}

TEST(GenericFilter, MixBlendsAndRestsAtZero) {
    FilterRig rig;
    Side filter{rig, Response::highPass, Slope::db48, 5000.0f};
    filter.mix.assign(0.25f);
    // The high-pass settles to 0 on a constant input, so only the dry share, 1 - 0.25, is left.
    EXPECT_NEAR(rig.render(filter, Signal(512, 1.0f)).back(), 0.75f, 1e-6f);

    filter.mix.assign(0.0f);
    rig.render(filter, Signal(2048));
    EXPECT_TRUE(rig.passesByPointer(filter));
}

TEST(GenericFilter, StartsAfreshAfterRestingOrAGap) {
    // Its memories would otherwise replay what it last heard, here so loud that a few more samples of it overflow.
    FilterRig rig;
    Side filter{rig, Response::lowPass, Slope::db48, 1000.0f};
    const Signal loud(2048, 1e36f);
    const Signal silence(256);

    rig.render(filter, loud);
    filter.mix.assign(0.0f);
    rig.render(filter, loud); // past the fall of the mix
    ASSERT_TRUE(rig.passesByPointer(filter));
    filter.mix.assign(1.0f);
    // Dry and wet input are both silent here, so whatever the mix does, a sample other than 0
    // could only come from the memories.
    EXPECT_EQ(rig.render(filter, silence), silence) << "after the mix rested at 0";

    rig.render(filter, loud);
    rig.renderAll({}, Signal(2048)); // blocks in which nobody pulls the filter
    EXPECT_EQ(rig.render(filter, silence), silence) << "after blocks without a pull";
}

TEST(GenericFilter, StartsAfreshAtAResetARateChangeAndABadSample) {
    FilterRig rig;
    Side filter{rig, Response::lowPass, Slope::db48, 1000.0f};
    const Signal in = FilterRig::noise(1000);
    const Signal whole = rig.render(filter, in);
    rig.environment.reset();
    // Blocks of 7 must give the same bits as blocks of 256, so neither the block size nor the
    // earlier run may show.
    EXPECT_EQ(rig.render(filter, in, 7), whole);

    rig.render(filter, {std::numeric_limits<float>::quiet_NaN()});
    // No reset comes between, so the filter itself has to drop the bad sample and start from empty
    // memories.
    EXPECT_EQ(rig.render(filter, in), whole);

    rig.environment.setSampleRate(88200.0f);
    // Coefficients kept from 44100 Hz would put the cutoff at 2000 Hz, and the level here would be
    // about -1 dB.
    EXPECT_NEAR(rig.responseDb(rig.render(filter, FilterRig::impulse(4096)), 1000.0), -12.0412, 0.01);
}

TEST(GenericFilter, RedesignsAtALeapOrAfter32Samples) {
    Signal log2Hz(100, 10.0f);
    std::fill(log2Hz.begin() + 5, log2Hz.end(), 10.05f);
    std::fill(log2Hz.begin() + 40, log2Hz.end(), 10.2f);
    const GenericFilter::Controls controls{.log2Hz = log2Hz.data(), .isConstant = false};
    // The step of 0.05 octaves at sample 5 does not end a segment, the one of 0.15 at sample 40
    // does. From 90 only the end of the block is left to stop it.
    for (const auto& [start, length] : {std::pair{0, 32}, {32, 8}, {39, 1}, {90, 10}})
        EXPECT_EQ(controls.segmentLength(start, 100), length) << start;
}

TEST(GenericFilter, SweepsWithoutAllocatingAndArrives) {
    FilterRig rig;
    Side swept{rig, Response::lowPass, Slope::db48, 100.0f};
    Side steady{rig, Response::lowPass, Slope::db48, 8000.0f};
    const Signal in = FilterRig::noise(2048);
    auto outs = rig.renderAll({&swept, &steady}, in);

    const AllocationCounter allocations;
    swept.frequency.assign(std::log2(8000.0f));
    // The buffers come from the first render and the nodes sit in an array, so any allocation
    // counted here is the filter's own.
    rig.play(in, std::array<wave::Producer*, 2>{&swept, &steady}, outs, 256);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_GT(FilterRig::largestDifference(std::span{outs[0]}.first(500), outs[1]), 0.1);
    EXPECT_LT(FilterRig::largestDifference(std::span{outs[0]}.last(500), std::span{outs[1]}.last(500)), 1e-6);
}

TEST(GenericFilter, ModulationMultipliesTheResonance) {
    FilterRig rig;
    Side modulated{rig, Response::lowPass, Slope::db12, 1000.0f};
    Side plain{rig, Response::lowPass, Slope::db12, 1000.0f};
    FloatParameterSource half{rig.environment, 0.5f};
    modulated.resonance.assign(1.0f);
    modulated.resonanceModulation = &half;
    modulated.resonanceModulationEnabled = true;
    plain.resonance.assign(0.5f);
    const auto outs = rig.renderAll({&modulated, &plain}, FilterRig::noise(600));
    EXPECT_EQ(outs[0], outs[1]);
}

TEST(GenericFilter, LanesSoundAsTheyWouldAlone) {
    const auto play = [](bool shareUnit) {
        FilterRig rig;
        BiQuadFilter shared{rig.environment};
        // A deque leaves its elements in place as it grows, which keeps the node pointers and each
        // Side's pointer to its own unit valid.
        std::deque<Side> filters;
        std::vector<wave::Producer*> nodes;
        for (const auto& [hz, mix] :
             {std::pair{200.0f, 1.0f}, {900.0f, 0.0f}, {3000.0f, 0.5f}, {7000.0f, 1.0f}, {50.0f, 1.0f}}) {
            Side& filter = filters.emplace_back(rig, Response::highPass, Slope::db48, hz);
            filter.mix.assign(mix);
            nodes.push_back(&filter);
            if (shareUnit) {
                // The shared unit has room for four filters and refuses the fifth.
                EXPECT_EQ(shared.addListener(filter), filters.size() <= 4);
            }
        }
        rig.renderAll(nodes, FilterRig::noise(300));
        // Moves one lane to 2^8 = 256 Hz while its neighbours stay where they are.
        filters[2].frequency.assign(8.0f);
        return rig.renderAll(nodes, FilterRig::noise(1000));
    };
    EXPECT_EQ(play(true), play(false));
}

} // namespace
