/*
 * Drives the mixing nodes block by block with known signals and compares their output with
 * formulas worked out per sample. The fixture supplies two different noise signals on one
 * environment, whose position tells a formula where its rendering starts. The tests also check
 * saved work: an output pointer equal to the input's shows that nothing was computed into a new
 * buffer, and a run count of zero that an input was not pulled. A value assigned while a node is
 * running is expected to ramp over 882 samples, whereas setValue with 0 takes effect at once.
 */
#include "dsp/mixing/EffectMixer.h"
#include "dsp/mixing/LevelPanConverter.h"
#include "dsp/mixing/MidSideConverter.h"
#include "dsp/mixing/Mixer.h"
#include "dsp/mixing/Router.h"
#include "dsp/mixing/StaticMixer.h"
#include "dsp/mixing/VolumeFilter.h"
#include "dsp/wave/ConstantSource.h"
#include "tests/dsp/GraphRig.h"

#include <numbers>
#include <tuple>
#include <utility>

namespace {

using namespace graphRig;

// The shift by 5000 positions gives the second input samples of its own, so swapped inputs show up
// in the results.
float otherNoise(int position) {
    return noise(position + 5000);
}

struct Mixing : testing::Test {
    wave::Environment environment{blockSize};
    Signal a{environment, noise};
    Signal b{environment, otherNoise};
    // Nodes with nothing to play are expected to hand out this very block, so the tests compare
    // its address and not its samples.
    const float* silence = environment.silence().samples;

    int now() const { return static_cast<int>(environment.position()); }
};

TEST_F(Mixing, VolumePassesUnitGainRampsAndEndsInSilence) {
    VolumeFilter volume{environment};
    volume.input = &a;
    const float* passed = step(volume).samples;
    EXPECT_EQ(passed, a.current().samples);
    // The ramp to zero takes 882 samples, which is 20 ms at 44.1 kHz: sample 441 is at half gain.
    // The first block has already used positions 0 to 255, so the noise goes on at 256.
    volume.gain.assign(0.0f);
    EXPECT_TRUE(follows(
        renderRagged(volume, 882), [](int i) { return noise(256 + i) * (1 - i / 882.0); }, 1e-6));
    EXPECT_EQ(step(volume).samples, silence);
}

TEST_F(Mixing, BalanceTurnsDownTheOppositeSide) {
    LevelPanConverter pan{environment};
    pan.gain.assign(2.0f);
    // The balance lowers one side and leaves the other at the full gain: at 0.5 the left gets 2 *
    // (1 - 0.5) = 1 and the right stays at 2. Invert flips the sign of both.
    for (const auto& [balance, invert, left, right] : {std::tuple{0.0f, false, 2.0f, 2.0f},
                                                       {0.5f, false, 1, 2},
                                                       {-1, false, 2, 0},
                                                       {0, true, -2, -2},
                                                       {0.5f, true, -1, -2}}) {
        pan.balance.parameter().setValue(balance, 0.0f);
        pan.invert = invert;
        EXPECT_TRUE(step(pan.output(1)).isConstantAt(right)) << balance;
        // Only output 1 was pulled, so this holds only if one pull brings both outputs up to date.
        EXPECT_TRUE(pan.output(0).current().isConstantAt(left)) << balance;
        EXPECT_FALSE(pan.output(0).isStale());
    }
    // Unlike the jumps in the loop, this change ramps, so the block cannot be constant.
    pan.balance.assign(-1.0f);
    EXPECT_FALSE(step(pan.output(0)).isConstant);
}

TEST_F(Mixing, ACentredBalanceThatHandsOnTheGainStillRampsAndFollowsInvert) {
    LevelPanConverter pan{environment};
    pan.gain.assign(2.0f);
    for (int block = 0; block < 8; ++block) {
        step(pan.output(0));
        EXPECT_TRUE(pan.output(1).current().isConstantAt(2.0f));
    }
    // Only the gain is pulled now, yet the balance was heard with it, so it ramps instead of jumping.
    pan.balance.assign(-1.0f);
    const wave::Block right = step(pan.output(1));
    EXPECT_FALSE(right.isConstant);
    EXPECT_NEAR(right[0], 2.0f, 0.01f);
    EXPECT_LT(right[blockSize - 1], right[0]);

    pan.balance.parameter().setValue(0.0f, 0.0f);
    // These blocks let the node settle into handing on the gain again, so that invert has to end
    // that state by itself and reach both outputs in the next block.
    for (int block = 0; block < 3; ++block)
        step(pan.output(0));
    pan.invert = true;
    EXPECT_TRUE(step(pan.output(0)).isConstantAt(-2.0f));
    EXPECT_TRUE(pan.output(1).current().isConstantAt(-2.0f));
}

TEST_F(Mixing, MidSideEncodesAndDecodesBack) {
    using enum MidSideConverter::Conversion;
    MidSideConverter encoder{environment, leftRightToMidSide};
    MidSideConverter decoder{environment, midSideToLeftRight};
    encoder.inputA = &a;
    encoder.inputB = &b;
    for (const int side : {0, 1})
        decoder.setInput(side, &encoder.output(side));
    // The second output is the side signal, half of the second input minus the first.
    EXPECT_TRUE(follows(render(encoder.output(1), 9), [](int i) { return (otherNoise(i) - noise(i)) / 2; }));
    // Each render moves the environment on by 9 samples, so this one is compared from position 9
    // and the next from 18. Decoding brings rounding errors, hence the tolerance.
    EXPECT_TRUE(follows(
        render(decoder.output(0), 9), [](int i) { return noise(9 + i); }, 2e-7));
    EXPECT_TRUE(follows(
        render(decoder.output(1), 9), [](int i) { return otherNoise(18 + i); }, 2e-7));
    encoder.conversion = pass;
    EXPECT_EQ(step(encoder.output(1)).samples, b.current().samples);
}

TEST_F(Mixing, MixerOperationsFoldTheirInputs) {
    using enum Mixer::Operation;
    Signal first{environment, 0.0f};
    Signal later{environment, 0.0f};
    // A pair of inputs takes a way of its own.
    Mixer pair{environment, 2};
    Mixer withAGap{environment, 3};
    // The three-input mixer leaves input 1 without a signal and uses input 2, so the same table
    // also shows that a gap does not change a result.
    for (auto [mixer, laterInput] : {std::pair{&pair, 1}, {&withAGap, 2}}) {
        mixer->input(0).setSignal(&first);
        mixer->input(laterInput).setSignal(&later);
        mixer->input(laterInput).assign(0.5f);
    }
    struct Case {
        Mixer::Operation operation;
        float first, later, expected;
    };
    // The later value counts at its gain of 0.5, so -1.6 enters as -0.8: adding gives 0.5 - 0.8 =
    // -0.3, and maxMagnitude gives 0.8. A clampedRatio of -1 to 4 is 0.25 and one of 2 to 1 stops
    // at 1. The order of the divideHold rows matters: the first has no quotient to hold and gives
    // 1, the second gives 6 / 2 = 3, and the third divides by zero and repeats that 3.
    for (const auto& c : {Case{add, 0.5f, -1.6f, -0.3f},
                          {subtract, 0.5f, -1.6f, 1.3f},
                          {maxMagnitude, 0.5f, -1.6f, 0.8f},
                          {maxMagnitude, -2, 1, 2},
                          {multiply, 0.5f, -1.6f, -0.4f},
                          {clampedRatio, -1, 8, 0.25f},
                          {clampedRatio, 2, 2, 1},
                          {clampedRatio, 2, 0, 0},
                          {divide, -3, -4, 1.5f},
                          {divide, 1, 0, 1e9f},
                          {divideHold, 5, 0, 1},
                          {divideHold, -6, 4, 3},
                          {divideHold, 5, 0, 3},
                          {maximum, -2, -1.6f, -0.8f},
                          {minimum, 0.5f, -1.6f, -0.8f}}) {
        first.value = c.first;
        later.value = c.later;
        for (Mixer* mixer : {&pair, &withAGap}) {
            mixer->operation = c.operation;
            // Reads the last sample of a block of seven, so the end of an odd length is checked as
            // well.
            EXPECT_FLOAT_EQ(step(*mixer, 7)[6], c.expected)
                << static_cast<int>(c.operation) << " of " << mixer->numInputs.get();
        }
    }

    // An input without a signal must drop out and not count as zero: first.value is still 0.5
    // here, and a minimum taken with silence would be 0.
    pair.operation = minimum;
    pair.input(1).setSignal(nullptr);
    EXPECT_FLOAT_EQ(step(pair, 7)[6], first.value);
}

TEST_F(Mixing, APairKeepsWhatRestsButFollowsANewSourceAndRampsItsOwnGain) {
    Mixer pair{environment, 2};
    pair.operation = Mixer::Operation::minimum;
    wave::ConstantSource low{environment, -0.5f};
    wave::ConstantSource two{environment, 2.0f};
    pair.input(0).setSignal(&a);
    pair.input(1).setSignal(&low);
    pair.input(1).assign(0.5f);
    const auto folded = [&](float gain) {
        return [gain, t = now()](int i) { return std::min(-0.5f * gain, noise(t + i)); };
    };
    // Pulls longer than the first ones of the era.
    EXPECT_TRUE(follows(render(pair, 400, {16, 32, 256}), folded(0.5f)));
    // A gain's source may be re-pointed without ending the shortcuts.
    pair.input(1).source = &two;
    EXPECT_TRUE(follows(render(pair, 64), folded(2.0f)));
    pair.input(1).source = &pair.input(1).ownSource;
    EXPECT_TRUE(follows(render(pair, 64), folded(0.5f)));

    // The gain was not pulled in these blocks, yet the mixer heard it, so a new value ramps instead of jumping.
    Signal one{environment, 1.0f};
    pair.input(0).setSignal(&one);
    render(pair, 96, {32});
    pair.input(1).assign(1.0f);
    // The gain moves from 0.5 towards 1, so the minimum slides from -0.25 towards -0.5. One block
    // covers only part of the 882 samples, so it must end short of -0.5.
    const wave::Block ramp = step(pair);
    EXPECT_NEAR(ramp[0], -0.25f, 0.01f);
    EXPECT_LT(ramp[blockSize - 1], ramp[0]);
    EXPECT_GT(ramp[blockSize - 1], -0.5f);
}

TEST_F(Mixing, MixerSumSkipsSilentInputsAndPassesALoneOne) {
    Mixer mixer{environment, 2};
    EXPECT_EQ(step(mixer).samples, silence);
    mixer.input(0).setSignal(&a);
    mixer.input(1).setSignal(&b);
    mixer.input(1).assign(0.0f);
    const float* passed = step(mixer).samples;
    EXPECT_EQ(passed, a.current().samples);
    EXPECT_EQ(b.runs, 0);

    mixer.input(0).parameter().setValue(0.5f, 0.0f);
    mixer.input(1).assign(1.0f);
    // The start position is captured before rendering moves it. The first gain jumps to 0.5 while
    // the second rises from 0 and reaches 1 at sample 882, so 1500 samples cover both the ramp and
    // the steady sum after it.
    const auto sum = [t = now()](int i) { return 0.5 * noise(t + i) + std::min(i / 882.0, 1.0) * otherNoise(t + i); };
    EXPECT_TRUE(follows(renderRagged(mixer, 1500), sum, 1e-6));
}

TEST_F(Mixing, MixerOfRestingGainsRelaysItsLoneInputUntilTheWiringChanges) {
    Signal three{environment, 3.0f};
    wave::ConstantSource one{environment, 1.0f};
    wave::ConstantSource zero{environment, 0.0f};
    wave::ConstantSource half{environment, 0.5f};
    Mixer mixer{environment, 2};
    mixer.input(0).setSignal(&three);
    mixer.input(0).source = &one;
    mixer.input(1).setSignal(&b);
    mixer.input(1).source = &zero;

    // Only a relay hands on the constant flag.
    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE(step(mixer).isConstantAt(3.0f));
    EXPECT_EQ(b.runs, 0);

    // A new signal has to end the relay by itself; no call to endShortcuts is made here.
    mixer.input(0).setSignal(&a);
    EXPECT_EQ(step(mixer).samples, a.current().samples);

    mixer.input(1).source = &half;
    // The relay rests on the second gain being zero. Ending the shortcuts after the gain's source
    // has changed makes the mixer look at its gains again, and b joins at half gain.
    environment.endShortcuts();
    const auto sum = [t = now()](int i) { return noise(t + i) + 0.5 * otherNoise(t + i); };
    EXPECT_TRUE(follows(render(mixer, 300), sum, 1e-6));

    // A gain that has to be heard keeps the mixer computing.
    mixer.input(0).setSignal(&three);
    mixer.input(1).source = &mixer.input(1).ownSource;
    mixer.input(1).parameter().setValue(0.0f, 0.0f);
    for (int count = 0; count < 2; ++count) {
        const wave::Block& block = step(mixer);
        // The samples are still the input's own memory at unit gain; only the missing constant
        // flag tells this from a relay.
        EXPECT_EQ(block.samples, three.current().samples);
        EXPECT_FALSE(block.isConstant);
    }
}

TEST_F(Mixing, StaticMixerIsConstantOnlyWhileAllItsInputsAre) {
    Signal three{environment, 3.0f};
    StaticMixer mixer{environment};
    mixer.resizeInputs();
    EXPECT_EQ(step(mixer).samples, silence);
    // Two constants add up to 1 * 3 + 0.5 * 3 = 4.5. Further down, one moving input is enough to
    // lose the constant flag.
    mixer.inputs = {{1.0f, &three}, {0.5f, &three}};
    EXPECT_EQ(render(mixer, 200), Samples(200, 4.5f));
    EXPECT_TRUE(mixer.outputIsConstant());
    mixer.inputs = {{2.0f, &three}, {-1.0f, &a}};
    const auto difference = [t = now()](int i) { return 6.0f - noise(t + i); };
    EXPECT_TRUE(follows(render(mixer, 200), difference));
    EXPECT_FALSE(mixer.outputIsConstant());
}

TEST_F(Mixing, EffectMixerFollowsItsLaws) {
    using enum EffectMixer::PanningLaw;
    using Law = double (*)(double balance);
    // Each law is given as the gain of the second input; the first gets the same law at the
    // negated balance. At 0.25 centreFull gives 0.75 and 1, linear gives 0.375 and 0.625, and
    // equalPower gives about 0.556 and 0.831, whose squares add up to 1.
    const std::pair<EffectMixer::PanningLaw, Law> secondGains[]{
        {centreFull, [](double m) { return 1 + std::min(m, 0.0); }},
        {linear, [](double m) { return (m + 1) / 2; }},
        {equalPower, [](double m) { return std::sin((m + 1) * std::numbers::pi / 4); }}};
    EffectMixer mixer{environment, &a, &b};
    Signal balance{environment, 1.0f};
    mixer.balance.source = &balance;
    const float* passed = step(mixer).samples;
    EXPECT_EQ(passed, b.current().samples);
    EXPECT_EQ(a.runs, 0);

    balance.value = 0.25f;
    for (const auto& [law, gain] : secondGains)
        for (const bool moving : {false, true}) {
            mixer.panningLaw = law;
            // Without a function the signal is constant at its value, so each law is tested with a
            // resting balance and with one that changes at each sample.
            balance.function = moving ? Signal::Function{noise} : nullptr;
            const auto blend = [&, gain = gain, t = now()](int i) {
                const double m = moving ? noise(t + i) : 0.25;
                return gain(-m) * noise(t + i) + gain(m) * otherNoise(t + i);
            };
            EXPECT_TRUE(follows(render(mixer, 101), blend, 1e-6));
        }
}

TEST_F(Mixing, EffectMixerRelaysTheInputThatARestingBalanceSelects) {
    Signal three{environment, 3.0f};
    wave::ConstantSource right{environment, 1.0f};
    EffectMixer mixer{environment, &a, &three};
    mixer.balance.source = &right;
    // Only a relay hands on the constant flag.
    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE(step(mixer).isConstantAt(3.0f));
    EXPECT_EQ(a.runs, 0);

    // A balance that has to be heard keeps the mixer computing.
    mixer.balance.source = &mixer.balance.ownSource;
    // The selected input is the same as before, but this balance comes from the mixer's own
    // parameter and not from a constant source.
    mixer.balance.parameter().setValue(1.0f, 0.0f);
    environment.endShortcuts();
    for (int block = 0; block < 2; ++block) {
        const wave::Block& passed = step(mixer);
        EXPECT_EQ(passed.samples, three.current().samples);
        EXPECT_FALSE(passed.isConstant);
    }
}

TEST_F(Mixing, RouterCrossfadesForTwentyMillisecondsAndOtherwiseOnlyPoints) {
    Signal constant{environment, 2.0f};
    Router inner{environment, 2};
    Router router{environment, 2};
    inner.setInput(0, &a);
    inner.setInput(1, &b);
    router.setInput(0, &inner);
    router.setInput(1, &constant);
    const float* passed = step(router).samples;
    EXPECT_EQ(passed, a.current().samples);
    EXPECT_EQ(b.runs + constant.runs, 0);

    // Nested fades must not disturb each other's gains.
    inner.selection = 1;
    router.selection = 1;
    // Both routers fade at the same time, so the inner blend is itself weighted by 1 - f. At
    // sample 441 the result is a quarter of each noise plus 1 from the constant.
    const auto fade = [t = now()](int i) {
        const double f = i / 882.0;
        return (1 - f) * ((1 - f) * noise(t + i) + f * otherNoise(t + i)) + f * 2;
    };
    EXPECT_TRUE(follows(renderRagged(router, 882), fade, 1e-6));
    EXPECT_TRUE(step(router).isConstantAt(2.0f));

    // Index 2 lies beyond the two inputs and selects nothing, so the router fades out and then
    // hands out the shared silence.
    router.selection = 2;
    render(router, 882);
    EXPECT_EQ(step(router).samples, silence);
}

} // namespace
