/*
 * Runs a toy processor block by block and compares its samples, host reports and status flags with
 * computed values. Events and parameter changes are queued first and take effect in a later
 * process call, so nearly every test sets something, renders and then looks. The first group
 * covers events, queued changes, side chain, buffers and transport; the second covers the bypass,
 * with its fades, latency and silence. Inputs are mostly ramps, which show any shift in time, or
 * constant ones, which make the mix of dry and processed sound readable.
 */
#include "framework/midi/ControllerTarget.h"
#include "framework/processor/ProcessorAdapter.h"
#include "tests/framework/ToyProduct.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Samples = std::vector<float>;
using Request = GenericPluginProcessor::BypassRequest;

constexpr int crossfadeFrames = 2205; // 50 ms at 44.1 kHz
constexpr std::uint32_t silentIn = GenericPluginProcessor::inputsSilent;
constexpr std::uint32_t silentOut = GenericPluginProcessor::outputsSilent;

// Each report ends with a semicolon, so one string comparison checks kind, order and number of the
// reports.
struct HostLog final : GenericPluginProcessor::ProcessorAdapter {
    void programChange(int bank, int program) override { text << "program " << bank << ' ' << program << ';'; }
    void processorEvent(int code) override { text << "event " << code << ';'; }
    void processorParameterChanged(int index) override { text << "parameter " << index << ';'; }
    void processorLatencyChanged() override { text << "latency;"; }

    std::ostringstream text;
};

// Neighbouring samples differ and the default start is not 0, so a sample that is late, swapped or
// missing cannot pass as a correct one.
Samples ramp(int frames, float first = 1.0f) {
    Samples samples(frames);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

/// One mono block, in place.
Samples render(ToyProcessor& processor, Samples samples, std::uint32_t* status = nullptr) {
    // The same pointers serve as input and output. The samples came in by value, so the caller's
    // copy stays as it was.
    const std::array buffers{samples.data()};
    processor.process(buffers, buffers, static_cast<int>(samples.size()), status);
    return samples;
}

TEST(Processor, MappedControllerActsFromItsOwnSample) {
    ToyProcessor processor(1);
    HostLog host;
    processor.setProcessorAdapter(&host);
    processor.getControllerMap().assign(7, processor.gain.getIndex());
    // The last number is the frame at which the event acts. A controller value of 127 stands for
    // the top of the gain's range, which is 2.
    processor.queueMidiEvent({0xB0, 7, 127, 100});

    Samples expected = ramp(512);
    std::for_each(expected.begin() + 100, expected.end(), [](float& x) { x *= 2; });
    EXPECT_EQ(render(processor, ramp(512)), expected);
    // The block is split at the event and again after 256 frames: 100 + 256 + 156 = 512.
    EXPECT_EQ(processor.toyChannels[0]->gain.blockLengths, (std::vector{100, 256, 156}));
    EXPECT_EQ(host.text.str(), "parameter 0;event 7;");
}

TEST(Processor, APieceOfAHostsBlockTakesTheEventsThatFallInIt) {
    ToyProcessor processor(1);
    HostLog host;
    processor.setProcessorAdapter(&host);
    processor.getControllerMap().assign(7, processor.gain.getIndex());
    // Frame 300 counts from the start of the host's block and not of a piece. It falls 100 frames
    // into the second piece, which is therefore split into 100 and 100.
    processor.queueMidiEvent({0xB0, 7, 127, 300});
    processor.queueMidiEvent({0x90, 62, 100, 450}); // taken from the queue in one piece, played in the next
    processor.queueMidiEvent({0x90, 60, 100, 600}); // beyond the block

    Samples samples = ramp(512);
    for (const auto& [start, length, heldNotes] : {std::tuple{0, 200, 0}, {200, 200, 0}, {400, 112, 2}}) {
        const std::array buffers{samples.data() + start};
        // The last argument is true for the piece that completes the 512 frames. Events left over,
        // such as the one at 600, are played then and not kept for the next block.
        processor.processPiece(buffers, buffers, length, start + length == 512);
        EXPECT_EQ(processor.heldNotes, heldNotes) << "after the piece at " << start;
    }
    Samples expected = ramp(512);
    std::for_each(expected.begin() + 300, expected.end(), [](float& x) { x *= 2; });
    EXPECT_EQ(samples, expected);
    // Event 450 splits the last piece into 50 and 62. The late note adds no split of its own.
    EXPECT_EQ(processor.toyChannels[0]->gain.blockLengths, (std::vector{200, 100, 100, 50, 62}));
    // The two notes in the last piece lead to a single report of -1.
    EXPECT_EQ(host.text.str(), "parameter 0;event 7;event -1;");
}

TEST(Processor, DecodesEventsOutsideTheBlockAndSurvivesABadMap) {
    // Declared before the processor, so the target outlives the processor that refers to it.
    struct Wheel final : ControllerTarget {
        void setNormalizedValue(float newValue) override { value = newValue; }
        std::string getName() const override { return "Wheel"; }
        float value = 0;
    } wheel;
    ToyProcessor processor(1);
    HostLog host;
    processor.setProcessorAdapter(&host);
    const int wheelIndex = processor.addControllerTarget(wheel);
    int controller = 1;
    // The first three entries name neither a parameter nor a target and must do nothing. The last
    // one is valid and shows that the processor still works after them.
    for (const int entry : {processor.getNumParameters(), -7, wheelIndex + 1, wheelIndex}) {
        processor.getControllerMap().setEntry(controller, entry);
        // Frame -3 lies before the block, and 9999 below lies far behind its end; both events are
        // still carried out within it.
        processor.queueMidiEvent({0xB0, static_cast<std::uint8_t>(controller++), 127, -3});
    }
    processor.queueMidiEvent({0xC0, 5, 0, 9999});
    // Controller numbers normally end at 127. This one has no place in the map but is reported all
    // the same.
    processor.queueMidiEvent({0xB0, 200, 127, 0});
    EXPECT_EQ(render(processor, ramp(8)), ramp(8));
    EXPECT_EQ(wheel.value, 1.0f);

    processor.queueMidiEvent({0x90, 60, 100});
    std::uint32_t status = silentIn;
    // A block of no frames still handles its events, and its output counts as silent.
    render(processor, {}, &status);
    EXPECT_EQ(status, silentIn | silentOut);
    EXPECT_EQ(host.text.str(), "program 0 5;event 200;event -1;");
}

TEST(Processor, NoNoteOutlastsAllNotesOffDisablingOrAReset) {
    using Release = void (*)(ToyProcessor&);
    // Controller 123 means "all notes off". The third way disables MIDI between two queued notes,
    // and neither of them may be left sounding.
    const Release releases[] = {
        [](ToyProcessor& p) {
            p.queueMidiEvent({0xB0, 123, 0});
        },
        [](ToyProcessor& p) { p.reset(); },
        [](ToyProcessor& p) {
            p.queueMidiEvent({0x90, 70, 100});
            set(p.midiState, 1);
            p.queueMidiEvent({0x90, 71, 100});
        },
    };
    for (const Release release : releases) {
        ToyProcessor processor(1);
        processor.queueMidiEvent({0x90, 60, 100});
        processor.queueMidiEvent({0x90, 64, 100});
        render(processor, ramp(8));
        // Without two held notes at this point the check for 0 below would prove nothing.
        ASSERT_EQ(processor.heldNotes, 2);
        release(processor);
        render(processor, ramp(8));
        EXPECT_EQ(processor.heldNotes, 0);
    }
}

TEST(Processor, ChangesWaitForTheBracketAndTheNewestIsNeverLost) {
    ToyProcessor processor(1);
    HostLog host;
    processor.setProcessorAdapter(&host);
    processor.beginParameterChange();
    // Far more changes than need to be kept one by one. What counts is the last, 0.5, which must
    // get through even if others are merged or dropped.
    for (int i = 0; i < 10000; ++i)
        processor.gain.setValue(static_cast<float>(i % 2), ChangeFlags::fromHost);
    processor.gain.setValue(0.5f, ChangeFlags::fromHost);
    // The bracket is still open, so the gain keeps its default of 1.
    EXPECT_EQ(render(processor, {1.0f}), Samples{1.0f});

    processor.endParameterChange();
    EXPECT_EQ(render(processor, {1.0f}), Samples{0.5f});
    // Changes that came from the host are not reported back to it.
    EXPECT_EQ(host.text.str(), "");
}

TEST(Processor, ABurstThatBeginsWhileTheQueueDrainsWaitsForItsEnd) {
    // Applying the first change opens a bracket, as a preset load on another thread may do just then.
    struct BurstOnApply final : ValueAssignable<float> {
        explicit BurstOnApply(ToyProcessor& processor) : processor(processor) {}
        void assign(float value) override {
            // The test for 0.5 comes first, so the flag is set by that value alone. It keeps the
            // bracket from being opened twice.
            if (value != 0.5f || std::exchange(opened, true))
                return;
            processor.beginParameterChange();
            set(processor.gain, 2.0f);
        }
        ToyProcessor& processor;
        bool opened = false;
    };
    ToyProcessor processor(1);
    BurstOnApply burst{processor};
    processor.gain.addListener(burst);
    set(processor.gain, 0.5f);
    // The new value 2 was set while this call drained the queue. It must not be taken along, or
    // the output would be 2 at once.
    EXPECT_EQ(render(processor, {1.0f}), Samples{0.5f});
    EXPECT_EQ(render(processor, {1.0f}), Samples{0.5f});
    // Closes the bracket that the listener opened. Until then the block above kept on rendering
    // with 0.5.
    processor.endParameterChange();
    EXPECT_EQ(render(processor, {1.0f}), Samples{2.0f});
}

TEST(Processor, DiscontinuityIsMarkedWhereTheQueueIsDrainedOnlyWhileTheSoundIsUnheard) {
    // Bypassed, the values of a burst jump; while the processed sound plays, they ramp.
    for (const bool bypassed : {true, false}) {
        SCOPED_TRACE(bypassed ? "bypassed" : "playing");
        ToyProcessor processor(1);
        set(processor.bypass, bypassed ? 1 : 0);
        // Moves the position on to 300, so that a mark set in the next block can be told from the
        // initial 0.
        render(processor, ramp(300));
        processor.markDiscontinuity();
        render(processor, ramp(10));
        // The mark is set as the queue is drained, at the start of the block of 10 and thus at
        // frame 300. While the processed sound is heard it keeps its old value.
        EXPECT_EQ(processor.getEnvironment().discontinuityMark(), bypassed ? 300 : 0);
        EXPECT_EQ(processor.getEnvironment().resetPosition(), 0);
    }
}

TEST(Processor, SideChainNodesFollowTheHostsBuffers) {
    struct Case {
        bool enabled, connected;
        // At frame 100 the main input holds 101 and the side chain 1101. The source falls back to
        // the main input when the side chain is disabled, while the input gives 0 unless it is
        // both enabled and connected.
        float source, connectedInput; ///< The sample at frame 100.
    };
    for (const auto [enabled, connected, source, connectedInput] :
         {Case{true, true, 1101, 1101}, {true, false, 1101, 0}, {false, true, 101, 0}}) {
        for (const bool useSource : {true, false}) {
            // The side chain is first pulled in the second sub-block, after a note has switched to it.
            ToyProcessor processor(1);
            auto& channel = *processor.toyChannels[0];
            // Changes the graph from inside an event, which places the switch exactly at the start
            // of a sub-block.
            struct Switch final : ControllerTarget {
                void setNormalizedValue(float) override { *input = node; }
                std::string getName() const override { return {}; }
                wave::Producer** input = nullptr;
                wave::Producer* node = nullptr;
            } toSideChain;
            toSideChain.input = &channel.gain.input;
            toSideChain.node = useSource ? &channel.getSideChainSource() : &channel.getSideChainInput();
            processor.getControllerMap().assign(1, processor.addControllerTarget(toSideChain));
            // Splits the 200 frames at 100. A node that began to read at its buffer's start when
            // first pulled would deliver 1001 in place of 1101.
            processor.queueMidiEvent({0xB0, 1, 0, 100});
            processor.setSideChainEnabled(enabled);
            processor.setSideChainConnected(connected);

            Samples main = ramp(200), side = ramp(200, 1001), out(200);
            processor.process(std::array{main.data(), side.data()}, std::array{out.data()}, 200);
            EXPECT_EQ(out[100], useSource ? source : connectedInput) << enabled << connected << useSource;
        }
    }
}

TEST(Processor, MissingBuffersAreSilenceAndCrossedOnesAreSafe) {
    for (const bool bypassed : {false, true}) {
        ToyProcessor processor;
        processor.setBypass(bypassed, Request::host);
        // Brings the bypass to its final state at once, so no crossfade mixes into the exact
        // comparison.
        processor.reset();
        Samples left = ramp(300), right = ramp(300, 1001);
        // Each output is the other channel's input. Writing the first channel before the second
        // has been read would destroy the second one's samples.
        processor.process(std::array{left.data(), right.data()}, std::array{right.data(), left.data()}, 300);
        EXPECT_EQ(right, ramp(300));
        EXPECT_EQ(left, ramp(300, 1001));

        // One input without a buffer, one input missing altogether and one output without a
        // buffer. The output that is there must be filled with zeros and not keep its old samples.
        processor.process(std::array<float*, 1>{}, std::array<float*, 2>{nullptr, left.data()}, 300);
        EXPECT_EQ(left, Samples(300));
    }
}

TEST(Processor, TransportRunsOnWhileTheHostsStandsStill) {
    ToyProcessor processor(1);
    processor.updateTransport(120, 255.5f);
    // 22050 frames are half a second, which at 120 beats a minute is one beat. From 255.5 the
    // position goes to 256.5 and wraps at 256 to 0.5.
    render(processor, Samples(22050));
    // The host repeats its old position. That must not set the transport back, whereas a different
    // one, such as 8 below, is taken over.
    processor.updateTransport(120, 255.5f);
    EXPECT_DOUBLE_EQ(processor.getTransportPosition(), 0.5);
    processor.updateTransport(120, 8);
    EXPECT_DOUBLE_EQ(processor.getTransportPosition(), 8);
}

TEST(Processor, AudioThreadAllocatesNothing) {
    ToyProcessor processor;
    processor.getControllerMap().assign(7, processor.delay.getIndex());
    Samples left(700), right(700);
    const std::array buffers{left.data(), right.data()};

    // Starts to count after the processor and the buffers have been set up, since those may
    // allocate.
    const AllocationCounter allocations;
    for (int block = 0; block < 32; ++block) {
        // The controller changes the delay, and with it the latency, in every block. The values
        // reach 31 * 4 = 124 and so stay within seven bits.
        processor.queueMidiEvent({0xB0, 7, static_cast<std::uint8_t>(block * 4), block});
        set(processor.bypass, static_cast<float>(block / 8 % 2));
        processor.process(buffers, buffers, 700);
    }
    processor.reset();
    EXPECT_EQ(allocations.count(), 0);
}

TEST(Bypass, OutputIsTheInputDelayedByTheLatencyAndTheGraphRests) {
    for (const int latency : {0, 64, 1000}) {
        ToyProcessor processor(1);
        set(processor.gain, 0.25f);
        set(processor.delay, static_cast<float>(latency));
        set(processor.bypass, 1);
        // Starts with as many zeros as the latency has frames. The end of the input is cut off by
        // the same number, so the length stays 3000.
        Samples expected(latency);
        const Samples input = ramp(3000);
        expected.insert(expected.end(), input.begin(), input.end() - latency);

        for (int run = 0; run < 2; ++run) { // the second one must find the delay lines empty
            processor.reset();
            EXPECT_EQ(render(processor, input), expected) << latency;
        }
        // While the bypass rests the graph is not run at all, so the gain node has seen no block.
        EXPECT_TRUE(processor.toyChannels[0]->gain.blockLengths.empty());
    }
}

TEST(Bypass, CrossfadesOver50MsAndComesBackOnlyAfterTheLatency) {
    struct Case {
        int latency, wait;
    };
    // The wait is the latency rounded up to whole sub-blocks of 256 frames: 64 becomes 256 and 300
    // becomes 512.
    for (const auto [latency, wait] : {Case{0, 0}, {64, 256}, {300, 512}}) {
        SCOPED_TRACE(latency);
        ToyProcessor processor(1);
        set(processor.gain, 0.5f);
        set(processor.delay, static_cast<float>(latency));
        // Long enough for the longest wait and a whole fade: 512 + 2205 = 2717 frames.
        const Samples ones(4001, 1.0f);
        // Fills the delay lines with ones. From here on dry sound is 1 and processed sound 0.5, so
        // the output shows the mix directly.
        render(processor, ones);
        const auto expectFade = [&](int start, float from, float to) {
            const Samples out = render(processor, ones);
            for (int i = 0; i < std::ssize(out); ++i) {
                // The share of the fade done at frame i, held at 0 before the start and at 1 after
                // the end.
                const float position = std::clamp(static_cast<float>(i - start) / crossfadeFrames, 0.0f, 1.0f);
                ASSERT_NEAR(out[i], from + position * (to - from), 1e-3) << i;
            }
        };

        processor.setBypass(true, Request::host);
        expectFade(0, 0.5f, 1.0f);
        set(processor.bypass, 1);
        // The parameter now asks for the bypass and the host no longer does. Either of them is
        // enough, so the output stays dry.
        processor.setBypass(false, Request::host);
        expectFade(0, 1.0f, 1.0f);
        set(processor.bypass, 0);
        expectFade(wait, 1.0f, 0.5f);
    }
}

TEST(Bypass, LiftedDuringItsFadeTurnsRoundWhereItStands) {
    for (const int latency : {0, 300}) {
        SCOPED_TRACE(latency);
        ToyProcessor processor(1);
        set(processor.gain, 0.5f);
        set(processor.delay, static_cast<float>(latency));
        const Samples ones(4000, 1.0f);
        render(processor, ones);
        processor.setBypass(true, Request::host);
        // Stops 1000 frames into a fade of 2205, at about 0.5 + 0.5 * 999 / 2205 = 0.73.
        const float standing = render(processor, Samples(1000, 1.0f)).back();
        processor.setBypass(false, Request::host);

        // Back to the processed half along the same slope, without waiting for the latency or starting from silence.
        const Samples out = render(processor, ones);
        // The dry and the processed level lie 0.5 apart, so this is the change from one frame to
        // the next.
        const float step = 0.5f / crossfadeFrames;
        EXPECT_NEAR(out[0], standing, 2 * step);
        // Each sample is compared with the one before it, which finds a jump, a pause or a wrong
        // slope wherever it occurs.
        for (int i = 1; i < std::ssize(out); ++i)
            ASSERT_NEAR(out[i], std::max(out[i - 1] - step, 0.5f), 1e-4) << i;
    }
}

TEST(Bypass, TheDrySignalGlidesToANewLatencyWithoutAGap) {
    constexpr int glideFrames = 220; // 5 ms at 44.1 kHz
    for (const auto& [before, after] : {std::pair{100, 300}, {300, 100}, {0, 200}}) {
        SCOPED_TRACE(testing::Message() << before << " to " << after);
        ToyProcessor processor(1);
        set(processor.delay, static_cast<float>(before));
        set(processor.bypass, 1);
        // Fills the delay line and lets the fade into the bypass end, so the next block shows the
        // change of latency alone.
        render(processor, ramp(2000));
        set(processor.delay, static_cast<float>(after));
        const Samples out = render(processor, ramp(2000, 2001));
        for (int i = 0; i < std::ssize(out); ++i) {
            const float share = std::min(static_cast<float>(i) / glideFrames, 1.0f);
            // The second ramp continues the first, so the input at frame i is 2001 + i. Going from
            // 100 to 300, frame 110 lies halfway between 2011 and 1811, at 1911.
            const auto delayed = [&](int delay) { return static_cast<float>(2001 + i - delay); };
            ASSERT_NEAR(out[i], delayed(before) + share * (delayed(after) - delayed(before)), 1e-2) << i;
        }
    }
}

TEST(Bypass, FadesAlsoWhenTheValuesAroundItJump) {
    // As when a preset is loaded: the bracket ends with a discontinuity, which makes the other values jump where
    // nothing of the processed sound is heard, as while the bypass rests.
    for (const bool bypassing : {true, false}) {
        SCOPED_TRACE(bypassing ? "into the bypass" : "out of it");
        ToyProcessor processor(1);
        set(processor.gain, 0.5f);
        set(processor.bypass, bypassing ? 0 : 1);
        const Samples ones(4000, 1.0f);
        render(processor, ones);
        processor.beginParameterChange();
        set(processor.bypass, bypassing ? 1 : 0);
        // Marked before the bracket ends, so that the mark and the bypass take effect together.
        // The bypass must fade nevertheless.
        processor.markDiscontinuity();
        processor.endParameterChange();
        const Samples out = render(processor, ones);
        for (int i = 0; i < std::ssize(out); ++i) {
            // The share of the dry signal. The delay is 0, so the way out of the bypass starts
            // without a wait.
            const float dry = bypassing ? std::min(static_cast<float>(i) / crossfadeFrames, 1.0f)
                                        : std::max(1.0f - static_cast<float>(i) / crossfadeFrames, 0.0f);
            ASSERT_NEAR(out[i], 0.5f + 0.5f * dry, 1e-3) << i;
        }
    }
}

TEST(Bypass, ResetEndsTheWaitWithoutACrossfade) {
    ToyProcessor processor(1);
    set(processor.gain, 0.5f);
    set(processor.delay, 300);
    set(processor.bypass, 1);
    render(processor, Samples(4000, 1.0f));
    set(processor.bypass, 0);
    // Ten frames into the wait of 512 that a latency of 300 brings.
    render(processor, Samples(10, 1.0f));
    processor.reset();
    // The first processed sample appears after 300 frames, at index 300. Had the wait or a fade
    // gone on, it would not be exactly 0.5.
    EXPECT_EQ(render(processor, Samples(301, 1.0f)).back(), 0.5f);
}

TEST(Bypass, OutputCountsAsSilentOnlyOnceItIs) {
    struct Case {
        bool bypassed;
        int soundingFrames; ///< The latency, and the tail while the graph runs.
    };
    // With a latency of 100 the running graph adds a tail of 64 frames. The bypassed one has just
    // the delayed input to play out.
    for (const auto [bypassed, soundingFrames] : {Case{false, 164}, {true, 100}}) {
        ToyProcessor processor(1);
        set(processor.delay, 100);
        processor.setBypass(bypassed, Request::host);
        processor.reset();
        // The second round shows that sound starts the count of silent frames anew.
        for (int burst = 0; burst < 2; ++burst) {
            render(processor, Samples(200, 1.0f));
            for (int frame = 0; frame < 200; ++frame) {
                std::uint32_t status = silentIn;
                // Blocks of one frame let the flag be checked for each frame. With the graph
                // running, frames 100 to 163 are already 0 but do not yet count as silent.
                ASSERT_EQ(render(processor, {0.0f}, &status)[0], frame < 100 ? 1.0f : 0.0f) << frame;
                ASSERT_EQ((status & silentOut) != 0, frame >= soundingFrames) << frame;
            }
        }
    }
}

TEST(Bypass, InstrumentHasNoDrySignal) {
    ToyProcessor processor(1);
    // Without an audio input there is nothing to pass through. The bypassed output is silence,
    // even though the buffer handed in holds a ramp.
    processor.setFeatures({.hasAudioInput = false});
    processor.setBypass(true, Request::host);
    processor.reset();
    EXPECT_EQ(render(processor, ramp(16)), Samples(16));
}

} // namespace
