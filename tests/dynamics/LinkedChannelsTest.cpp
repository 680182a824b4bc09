#include "dynamics/modules/VCA.h"
#include "tests/dynamics/EngineRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

enum Style { classic, clean, vocal, guitar, upward, ducking, numStyles };

/// Two channels of one engine, linked by the plain linker: what the gate's processor builds, less the product.
struct LinkedRig : EngineRig {
    using Stereo = std::array<Signal, 2>;

    LinkedRig() {
        right->input = &rightInput;
        engine.resetParametersFromValues();
        for (int style = 0; style < numStyles; ++style)
            EXPECT_EQ(engine.loadAlgorithm("algo" + std::to_string(style + 1) + ".expander"), style);
    }

    void select(int style) {
        engine.applyAlgorithm(style);
        host.reset();
    }

    /// Plays both channels in blocks of changing length; `between` may change settings before a block.
    Stereo render(const Stereo& in, const std::function<void(int frame)>& between = {}) {
        constexpr int lengths[]{256, 61, 255, 3, 130};
        Stereo out;
        for (std::size_t block = 0, done = 0; done < in[0].size(); ++block) {
            const int length = std::min(lengths[block % std::size(lengths)], static_cast<int>(in[0].size() - done));
            if (between)
                between(static_cast<int>(done));
            engine.applyQueuedParameterChanges();
            engine.updateSharedPath();
            sharedBlocks += engine.sharesPath() ? 1 : 0;
            factorBlocks += right->vca(0).takesGainFactor() ? 1 : 0;

            environment.nextBlock();
            input.setSource(in[0].data() + done, length);
            rightInput.setSource(in[1].data() + done, length);
            for (const auto& [channel, samples] : {std::pair{channel.get(), &out[0]}, {right.get(), &out[1]}}) {
                const wave::Block rendered = channel->pullBlock(length);
                samples->insert(samples->end(), rendered.samples, rendered.samples + length);
            }
            environment.process(length);
            done += static_cast<std::size_t>(length);
        }
        return out;
    }

    wave::Input rightInput{environment};
    std::unique_ptr<DynamicsEngine::Processor> right = std::make_unique<DynamicsEngine::Processor>(engine, 1);
    int sharedBlocks = 0;
    int factorBlocks = 0; ///< In which the second channel's VCA took the first's gain factor.
};

/// Sets parameters, by name and text, in the block that begins at frame `when`.
std::function<void(LinkedRig&, int frame)> at(int when,
                                              const std::vector<std::pair<std::string, std::string>>& settings) {
    return [=](LinkedRig& rig, int frame) {
        if (frame >= when && frame < when + 256)
            for (const auto& [name, text] : settings)
                rig.set(name, text);
    };
}

/// Plays several changes, each at its own time.
std::function<void(LinkedRig&, int frame)>
inTurn(std::initializer_list<std::function<void(LinkedRig&, int frame)>> changes) {
    return [changes = std::vector(changes)](LinkedRig& rig, int frame) {
        for (const auto& change : changes)
            change(rig, frame);
    };
}

/// Bursts of noise that die away, louder on the left, and a slow swell on the right of its own.
LinkedRig::Stereo bursts() {
    LinkedRig::Stereo signal;
    std::uint32_t state = 1;
    for (int frame = 0; frame < 48000; ++frame) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(state >> 8) / (1 << 23) - 1.0f;
        const float burst = 0.001f + 0.5f * std::exp(-(frame % 12000) / 1500.0f);
        signal[0].push_back(noise * burst);
        signal[1].push_back(noise * burst * (0.3f + 0.3f * std::sin(frame * 0.0004f)));
    }
    return signal;
}

// The fast path and the general one must give the same bits, including when a setting makes the paths part, and
// whatever routing a style has. The styles that can share must actually do so.
TEST(LinkedChannels, ShareTheirGainOnlyWhileThatSoundsTheSame) {
    struct Case {
        const char* label;
        Style style;
        std::function<void(LinkedRig&, int frame)> change;
        bool sharesAtFirst;
    };
    // A switch between peak and RMS fades for 20 ms, 960 frames. Near frame 27500 a burst's tail passes the
    // threshold, where the gain follows every change of level.
    const auto rms = at(5000, {{"Detector 1 RMS Window", "10"}, {"Detector 1 Mode", "1"}});
    const Case cases[]{
        {"Classic", classic, {}, true},
        {"Upward", upward, {}, true},
        {"Clean", clean, {}, false},
        {"Vocal", vocal, {}, false},
        {"Guitar", guitar, {}, false},
        {"Ducking", ducking, {}, true},
        {"Classic, unlinked halfway", classic, at(20000, {{"Detector 1 Stereo Link", "50 %"}}), true},
        {"Classic, RMS halfway", classic, at(20000, {{"Detector 1 Mode", "1"}}), true},
        {"Classic, look-ahead halfway", classic,
         at(24100, {{"VCA 1 Look-ahead Enabled", "1"}, {"Num Look-ahead Stages", "1"}}), true},
        // Through a fade from RMS to peak the RMS filter still runs, and a channel that rests would miss that part
        // of its history; the filters differ where the channels heard different levels before.
        {"Classic, RMS, then peak, then RMS within the fade", classic,
         inTurn({rms, at(27500, {{"Detector 1 Mode", "0"}}), at(27900, {{"Detector 1 Mode", "1"}})}), true},
        {"Classic, RMS, then peak, then RMS after the fade", classic,
         inTurn({rms, at(26000, {{"Detector 1 Mode", "0"}}), at(27500, {{"Detector 1 Mode", "1"}})}), true},
        {"Classic, RMS half-linked, then linked, then peak", classic,
         inTurn(
             {at(5000, {{"Detector 1 RMS Window", "50"}, {"Detector 1 Mode", "1"}, {"Detector 1 Stereo Link", "50 %"}}),
              at(26500, {{"Detector 1 Stereo Link", "100 %"}}), at(27500, {{"Detector 1 Mode", "0"}})}),
         true},
        // A switch that fades while the second channel rests goes on at its own pace there.
        {"Classic, levels in amplitudes, then unlinked within the fade", classic,
         inTurn({at(20000, {{"Detector 1 Domain", "0"}}), at(20400, {{"Detector 1 Stereo Link", "50 %"}})}), true},
        {"Upward, release from the trigger halfway", upward,
         at(20000, {{"Slot 30 Source", "Trigger Input"}, {"Slot 30 Target", "Cap 2 Release"}}), true},
        // Feedback through a main value: the first channel's capacitor would run twice in a block, and the second
        // channel's not.
        {"Classic, a capacitor fed back into the release it follows halfway", classic,
         at(20000, {{"Num Active Slots", "26"}, {"Slot 26 Source", "Capacitor 2"}, {"Slot 26 Target", "Main Release"}}),
         true},
        // As a held note does, but in the first channel alone, which parts the two while they share. Last, since the
        // switch stays where the case leaves it.
        {"Classic, the first channel's detector at full scale halfway", classic,
         [](LinkedRig& rig, int frame) { rig.channel->detector(0).fullScaleInput = frame >= 20000; }, true},
    };
    const LinkedRig::Stereo in = bursts();
    LinkedRig rig;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        LinkedRig::Stereo outputs[2];
        for (const bool allowed : {false, true}) {
            rig.select(test.style);
            rig.engine.allowSharedPath(allowed);
            rig.sharedBlocks = 0;
            outputs[allowed] = rig.render(in, [&](int frame) {
                if (test.change)
                    test.change(rig, frame);
            });
            EXPECT_EQ(rig.sharedBlocks > 0, allowed && test.sharesAtFirst);
        }
        EXPECT_EQ(outputs[1][0], outputs[0][0]);
        EXPECT_EQ(outputs[1][1], outputs[0][1]);
    }
}

// With look-ahead the second channel's VCA takes the first's delayed factor, and its own gain delay rests. Once the
// sharing ends, that delay must go on from the first one's, and its control must have glided meanwhile as it would
// have in a delay that ran; a switch of path that fades ends the taking until it has settled.
TEST(LinkedChannels, TakeTheFirstGainFactorOnlyWhileThatSoundsTheSame) {
    const auto lookAhead = at(0, {{"VCA 1 Look-ahead Enabled", "1"}, {"Num Look-ahead Stages", "1"}});
    const auto unlinked = at(30000, {{"Detector 1 Stereo Link", "50 %"}});
    const std::pair<const char*, std::function<void(LinkedRig&, int frame)>> cases[]{
        {"unlinked", inTurn({lookAhead, unlinked})},
        {"a longer look-ahead, then unlinked within its glide",
         inTurn({lookAhead, at(29800, {{"VCA 1 Look-ahead", "2"}}), unlinked})},
        {"look-ahead off and on, then unlinked", inTurn({lookAhead, at(10000, {{"VCA 1 Look-ahead Enabled", "0"}}),
                                                         at(15000, {{"VCA 1 Look-ahead Enabled", "1"}}), unlinked})},
        // A switch within a fade, and an end of the sharing within the next, which the first channel's router fades
        // from where it stood and a router that was not heard would not.
        {"look-ahead off and on within the fade, then unlinked",
         inTurn({lookAhead, at(10000, {{"VCA 1 Look-ahead Enabled", "0"}}),
                 at(10300, {{"VCA 1 Look-ahead Enabled", "1"}}), at(10600, {{"Detector 1 Stereo Link", "50 %"}})})},
    };
    const LinkedRig::Stereo in = bursts();
    LinkedRig rig;
    for (const auto& [label, change] : cases) {
        SCOPED_TRACE(label);
        LinkedRig::Stereo outputs[2];
        for (const bool allowed : {false, true}) {
            rig.select(classic);
            rig.engine.allowSharedPath(allowed);
            rig.factorBlocks = 0;
            outputs[allowed] = rig.render(in, [&, &change = change](int frame) { change(rig, frame); });
            EXPECT_EQ(rig.factorBlocks > 0, allowed);
        }
        EXPECT_EQ(outputs[1][0], outputs[0][0]);
        EXPECT_EQ(outputs[1][1], outputs[0][1]);
    }
}

// A VCA that has computed gains of its own, here from a link that is not full, holds them in its delay for a while,
// and may take another's factor only once the two delays agree.
TEST(LinkedChannels, TakeTheFirstGainFactorOnlyOnceTheirGainDelaysAgree) {
    LinkedRig rig;
    rig.select(classic);
    rig.engine.allowSharedPath(false);
    for (const auto& [name, text] : {std::pair{"VCA 1 Look-ahead Enabled", "1"},
                                     {"Num Look-ahead Stages", "1"},
                                     {"Detector 1 Stereo Link", "50 %"}})
        rig.set(name, text);
    LinkedRig::Stereo in = bursts();
    for (Signal& channel : in)
        channel.resize(4800);
    rig.render(in);

    DynamicsEngine::VCA& second = rig.right->vca(0);
    rig.right->followGainOf(rig.channel.get(), 0);
    EXPECT_FALSE(second.takeGainFactorOf(rig.channel->vca(0)));
    rig.render(in);
    EXPECT_TRUE(second.takeGainFactorOf(rig.channel->vca(0)));
}

// The engine shares between two processors only. One more, built while they share, must leave the second with
// its own gain again, and not the newcomer; that is heard once the link is no longer full.
TEST(LinkedChannels, GiveTheSecondItsOwnGainBackWhenAThirdComesOrGoes) {
    const LinkedRig::Stereo in = bursts();
    for (const bool thirdStays : {true, false}) {
        SCOPED_TRACE(thirdStays ? "a third joins" : "a third comes and goes between two blocks");
        LinkedRig::Stereo outputs[2];
        for (const bool allowed : {false, true}) {
            LinkedRig rig;
            rig.select(classic);
            rig.engine.allowSharedPath(allowed);
            std::optional<DynamicsEngine::Processor> third;
            bool joined = false;
            outputs[allowed] = rig.render(in, [&](int frame) {
                if (frame >= 20000 && !joined) {
                    joined = true;
                    third.emplace(rig.engine, 1);
                    third->input = &rig.rightInput;
                    rig.engine.resetParametersFromValues();
                    if (!thirdStays)
                        third.reset();
                }
                if (frame >= 22000 && frame < 22256)
                    rig.set("Detector 1 Stereo Link", "50 %");
            });
            EXPECT_EQ(rig.sharedBlocks > 0, allowed);
        }
        EXPECT_EQ(outputs[1][0], outputs[0][0]);
        EXPECT_EQ(outputs[1][1], outputs[0][1]);
    }
}

} // namespace
