/*
 * Checks how a detector turns a level into a gain change, in decibels and in amplitudes.
 * DetectorRig applies one set of Settings to a detector on a NodeRig, and the tests feed it levels
 * and compare what it delivers with worked values. Two further concerns are the value it publishes
 * for silence and whether it reports constant blocks once its controls rest. The gate of a
 * downward expander remembers whether it is open, so the order of samples and runs matters
 * wherever hysteresis is set.
 */
#include "dynamics/modules/Detector.h"

#include "dsp/wave/ConstantSource.h"

#include "tests/dynamics/NodeRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Purpose = Detector::Purpose;

// The defaults switch off knee and hysteresis and put the limit so high that none of the cases
// here reaches it unless it sets its own.
struct Settings {
    Purpose purpose;
    float threshold;
    float ratio;
    float knee = 0.0f;
    float hysteresis = 0.0f;
    float limit = 180.0f;
    bool clipping = false;
};

struct DetectorRig : NodeRig {
    DetectorRig(const Settings& settings, int domain) {
        detector.input = &input;
        detector.domain = domain;
        detector.purpose = settings.purpose;
        detector.kneeStyle = settings.clipping ? Detector::KneeStyle::clipping : Detector::KneeStyle::normal;
        detector.threshold.assign(settings.threshold);
        detector.ratio.assign(settings.ratio);
        detector.knee.assign(settings.knee);
        detector.hysteresis.assign(settings.hysteresis);
        detector.limit.assign(settings.limit);
    }

    Detector detector{environment};
};

float toGain(float dB) {
    return std::pow(10.0f, dB / 20);
}

// Every case runs in both domains, and with each control in turn as a signal, which takes the other code paths.
TEST(Detector, FollowsItsCurveInBothDomainsWithConstantOrMovingControls) {
    // Changes are magnitudes in dB, whatever their direction. Compression by 4 above -20 turns 10
    // dB over into 10 (1 - 1/4) = 7.5. A ratio of 100 compresses as if it were infinite, giving 10
    // and not 9.9. A knee of 10 reaches 5 dB to each side of the threshold, and at its middle
    // gives 0.5 x 5^2 / 20 = 0.625.
    struct Case {
        Settings settings;
        Signal levelsDb;
        Signal changesDb;
    };
    // With hysteresis 6 below -40 the gate opens at -30, stays open at -45 and closes at -47,
    // where the change is 7 x 2 = 14; at -41 it then stays closed. The knee of a downward expander
    // ends at the threshold, so it bends around -25 for a threshold of -20. Clipping gives the
    // gain 1 / (1 + a |x|), where a makes full scale land on the threshold: for -6 dB a is 0.995,
    // and half scale drops by 3.508 dB. A threshold above 0 changes nothing.
    const Case cases[]{
        {{Purpose::compress, -20, 4}, {-30, -10}, {0, 7.5f}},
        {{Purpose::compress, -20, 99}, {-10}, {10 - 10 / 99.0f}},
        {{Purpose::compress, -20, 100}, {-30, -10}, {0, 10}},
        {{Purpose::compress, -20, 100, 0, 0, 4}, {-18, -10}, {2, 4}},
        {{Purpose::compress, -20, 2, 10}, {-30, -25, -20, -15, -10}, {0, 0, 0.625f, 2.5f, 5}},
        {{Purpose::expandDown, -40, 3, 0, 6}, {-60, -41, -30, -45, -47, -41, -39}, {40, 2, 0, 0, 14, 2, 0}},
        {{Purpose::expandDown, -20, 3, 10}, {-19, -25, -35}, {0, 2.5f, 20}},
        {{Purpose::expandDown, 0, 100, 0, 0, 40}, {-0.25f, -90}, {24.75f, 40}},
        {{Purpose::expandUp, -20, 3, 0, 0, 30}, {-30, -15, 0}, {0, 10, 30}},
        {{Purpose::expandUp, -20, 3, 10}, {-26, -20, -10}, {0, 2.5f, 20}},
        {{Purpose::expandDown, -6, 1, 0, 0, 180, true}, {0, -6.0206f}, {6, 3.508f}},
        {{Purpose::compress, -12, 1, 0, 0, 5, true}, {0}, {5}},
        {{Purpose::compress, 3, 1, 0, 0, 180, true}, {0, 12}, {0, 0}},
    };
    for (const auto& [settings, levelsDb, changesDb] : cases) {
        for (const int domain : {Detector::decibelDomain, Detector::amplitudeDomain}) {
            Signal in = levelsDb;
            Signal expected = changesDb;
            if (domain == Detector::amplitudeDomain) {
                // Negative samples, since in this domain the detector has to go by the magnitude.
                std::ranges::transform(in, in.begin(), [](float dB) { return -toGain(dB); });
                for (float& change : expected) {
                    // In amplitudes, compression and clipping deliver what is taken away, 1 minus
                    // the gain: 7.5 dB becomes 0.578. The expanders deliver the gain itself.
                    if (settings.clipping || settings.purpose == Purpose::compress)
                        change = 1 - toGain(-change);
                    else
                        change = toGain(settings.purpose == Purpose::expandUp ? change : -change);
                }
            }
            FloatParameterBus Detector::*const controls[]{nullptr, &Detector::threshold, &Detector::ratio,
                                                          &Detector::knee, &Detector::hysteresis};
            // Taken by reference, because the failure message finds the control's index from its
            // address. Index 0 is the run in which none moves.
            for (const auto& moving : controls) {
                // A new rig for each run, so that no gate left open by the run before alters the
                // first samples.
                DetectorRig rig{settings, domain};
                Signal control(in.size());
                if (moving != nullptr) {
                    // The signal holds the value the parameter already had, so the same results
                    // are expected while the control counts as moving.
                    std::ranges::fill(control, (rig.detector.*moving).parameter().target());
                    (rig.detector.*moving).source = &rig.control;
                }
                const Signal out = render(rig.detector, {{rig.input, in}, {rig.control, control}}, 3);
                EXPECT_LT(largestDifference(out, expected), 1e-3f)
                    << "threshold " << settings.threshold << " ratio " << settings.ratio << " domain " << domain
                    << " control " << &moving - controls;
            }
        }
    }
}

// One detector goes through the cases, each of which changes one thing, so that what silence gave before is no answer.
TEST(Detector, PublishesWhatSilenceGives) {
    struct Case {
        Settings settings;
        int domain;
        float expected;
    };
    DetectorRig rig{{Purpose::expandDown, -40, 2}, Detector::decibelDomain};
    // Silence is -180 dB: 140 dB below -40, with ratio 2 a change of 140. The knee moves the bend
    // down by 5, leaving 135. Threshold -50 gives 125, ratio 1.5 halves that, and the limit cuts
    // it to 40, which as an amplitude is 0.01. Expanders that do nothing deliver a gain of 1, a
    // compressor a reduction of 0.
    for (const auto& [settings, domain, expected] : {
             Case{{Purpose::expandDown, -40, 2}, Detector::decibelDomain, 140},
             {{Purpose::expandDown, -40, 2, 10}, Detector::decibelDomain, 135},
             {{Purpose::expandDown, -50, 2, 10}, Detector::decibelDomain, 125},
             {{Purpose::expandDown, -50, 1.5f, 10}, Detector::decibelDomain, 62.5f},
             {{Purpose::expandDown, -50, 1.5f, 10, 0, 40}, Detector::decibelDomain, 40},
             {{Purpose::expandDown, -50, 1.5f, 10, 0, 40}, Detector::amplitudeDomain, 0.01f},
             {{Purpose::expandDown, -40, 1}, Detector::amplitudeDomain, 1},
             {{Purpose::expandUp, -40, 2}, Detector::amplitudeDomain, 1},
             {{Purpose::compress, -40, 1}, Detector::amplitudeDomain, 0},
         }) {
        Detector& detector = rig.detector;
        detector.domain = domain;
        detector.purpose = settings.purpose;
        for (auto [bus, value] : {std::pair{&detector.threshold, settings.threshold},
                                  {&detector.ratio, settings.ratio},
                                  {&detector.knee, settings.knee},
                                  {&detector.limit, settings.limit}})
            bus->parameter().setValue(value, 0.0f);
        const Signal out = rig.run(detector, Signal(5, domain == Detector::decibelDomain ? -180.0f : 0.0f));
        EXPECT_NEAR(detector.steadyStateOutput(), expected, 1e-7f) << expected;
        // The published value must match the signal bit for bit, not just within a tolerance.
        EXPECT_EQ(out.back(), detector.steadyStateOutput());
    }
}

TEST(Detector, PublishesWhatSilenceGivesInANewDomainWhileItsControlsRest) {
    // Controls that never change rest, so that only the change of domain tells what silence gives.
    DetectorRig rig{{Purpose::expandDown, 0, 1}, Detector::decibelDomain};
    // The same settings as in the test above: 125 dB below the bend at half slope is 62.5, which
    // the limit cuts to 40 dB or a gain of 0.01.
    wave::ConstantSource threshold{rig.environment, -50}, ratio{rig.environment, 1.5f}, knee{rig.environment, 10},
        limit{rig.environment, 40}, hysteresis{rig.environment, 0};
    for (auto [bus, source] : {std::pair{&rig.detector.threshold, &threshold},
                               {&rig.detector.ratio, &ratio},
                               {&rig.detector.knee, &knee},
                               {&rig.detector.limit, &limit},
                               {&rig.detector.hysteresis, &hysteresis}})
        bus->source = source;
    rig.run(rig.detector, Signal(2000, -180.0f));
    EXPECT_NEAR(rig.detector.steadyStateOutput(), 40, 1e-5f);
    rig.detector.domain = Detector::amplitudeDomain;
    rig.run(rig.detector, Signal(2000, 0.0f));
    EXPECT_NEAR(rig.detector.steadyStateOutput(), 0.01f, 1e-7f);
}

/// Moves for one block, then rests at `target` without ending the shortcuts, as a matrix target does at the end of
/// a glide.
class Glide final : public wave::Source {
public:
    Glide(wave::Environment& environment, float target) : Source(environment), target(target) {}

private:
    void produce(float* out, int numSamples, wave::Trigger /*trigger*/) override {
        // Clears the flag as it reads it, so just the first block moves.
        if (std::exchange(moving, false)) {
            std::fill_n(out, numSamples, 2.0f);
            endShortcut();
            return;
        }
        deliverConstant(target, numSamples);
        rest(numSamples);
    }

    float target;
    bool moving = true;
};

// A ratio that glides to 1 leaves the other controls unread; a clipping knee, which does read them, must then see the
// ratio at rest as well.
TEST(Detector, AClippingKneeAfterARatioGlidedTo1GivesAConstantBlockForAConstantLevel) {
    DetectorRig rig{{Purpose::compress, -20, 2}, Detector::decibelDomain};
    wave::ConstantSource level{rig.environment, -10}, threshold{rig.environment, -20}, knee{rig.environment, 0},
        limit{rig.environment, 180}, hysteresis{rig.environment, 0};
    Glide ratio{rig.environment, 1.0f};
    rig.detector.input = &level;
    for (auto [bus, source] : {std::pair<FloatParameterBus*, wave::Producer*>{&rig.detector.threshold, &threshold},
                               {&rig.detector.ratio, &ratio},
                               {&rig.detector.knee, &knee},
                               {&rig.detector.limit, &limit},
                               {&rig.detector.hysteresis, &hysteresis}})
        bus->source = source;

    const auto pull = [&] {
        // The block is announced before the pull and closed after it, so each call stands for one
        // whole block of 64 samples.
        rig.environment.nextBlock();
        const wave::Block block = rig.detector.pullBlock(64);
        rig.environment.process(64);
        return block;
    };
    EXPECT_FALSE(pull().isConstant); // the ratio glides
    // A ratio of 1 changes nothing, whatever the other controls say, so the block is constant at
    // 0.
    EXPECT_TRUE(pull().isConstantAt(0.0f));
    rig.detector.kneeStyle = Detector::KneeStyle::clipping;
    // Clipping depends on the threshold and not on the ratio, so the value is no longer 0. With
    // the level and all controls at rest it still has to be constant.
    EXPECT_TRUE(pull().isConstant);
}

TEST(Detector, FullScaleInputOpensTheGateAndResetsCloseIt) {
    DetectorRig rig{{Purpose::expandDown, -20, 2, 0, 10}, Detector::amplitudeDomain};
    // The gate opens at -20 dB and closes at -30, so -26 dB leaves it as it is. An open gate gives
    // a gain of 1 there, a closed one 6 dB less. That lets isOpen ask without changing the answer.
    const Signal insideHysteresis(4, toGain(-26));
    const auto isOpen = [&] { return rig.run(rig.detector, insideHysteresis).back() == 1.0f; };
    const auto open = [&] {
        rig.detector.fullScaleInput = true;
        // The samples are zeros, so it is the flag alone that opens the gate.
        EXPECT_EQ(rig.run(rig.detector, Signal(4)).back(), 1.0f);
        rig.detector.fullScaleInput = false;
        EXPECT_TRUE(isOpen());
    };
    EXPECT_FALSE(isOpen());

    open();
    rig.environment.reset();
    EXPECT_FALSE(isOpen());

    open();
    rig.detector.purpose = Purpose::compress;
    // No block runs between the two assignments, so the change of purpose itself has to close the
    // gate.
    rig.detector.purpose = Purpose::expandDown;
    EXPECT_FALSE(isOpen());
}

// A level in dB that is no number is neither above the threshold nor below it. A knee that moves takes the code path
// that is not a kernel.
TEST(Detector, ALevelThatIsNoNumberLeavesTheGateAsItWas) {
    struct Case {
        float levelBefore;
        float changeAfter;
    };
    for (const bool movingKnee : {false, true}) {
        // After -30 the gate is open, and -43 lies within the hysteresis, which ends at -46, so
        // nothing changes. After -60 it is closed, and -43 is 3 dB below the threshold: 3 x 2 = 6.
        for (const auto [levelBefore, changeAfter] : {Case{-30, 0}, {-60, 6}}) {
            DetectorRig rig{{Purpose::expandDown, -40, 3, 0, 6}, Detector::decibelDomain};
            if (movingKnee)
                rig.detector.knee.source = &rig.control;
            const Signal in{levelBefore, std::nanf(""), -43, -43};
            const Signal out = render(rig.detector, {{rig.input, in}, {rig.control, Signal(in.size())}}, 1);
            EXPECT_EQ(out.back(), changeAfter) << "from " << levelBefore << (movingKnee ? ", knee moving" : "");
        }
    }
}

} // namespace
