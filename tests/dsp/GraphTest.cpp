/*
 * Tests the audio graph: nodes that produce blocks of samples when pulled, the environment that
 * keeps their time, and the smoothed parameters, delays, relays and bus groups built on them. A
 * block starts with nextBlock(), then nodes are pulled, and process() runs the outputs and moves
 * the position on; step, idle and render wrap this sequence. Nodes that rest or relay are passed
 * over until their shortcuts end, which is why several checks count runs or compare sample
 * pointers instead of values. Ramp lengths are counted at 44100 samples a second.
 */
#include "dsp/mixing/Router.h"
#include "dsp/smoothing/BusGroup.h"
#include "dsp/smoothing/FloatParameterForwarder.h"
#include "dsp/wave/DelayFilter.h"
#include "dsp/wave/Forwarder.h"
#include "dsp/wave/HistoryBuffer.h"
#include "dsp/wave/Input.h"
#include "dsp/wave/SubEnvironment.h"
#include "tests/dsp/GraphRig.h"
#include "tests/support/AllocationCounter.h"

#include <deque>
#include <limits>
#include <string>

namespace {

using namespace graphRig;

/// Writes its name into a log when it runs, and in upper case when it is reset.
class Witness : public wave::Source {
public:
    Witness(wave::Environment& environment, std::string& log, char name) : Source(environment), log(log), name(name) {}
    void reset() override { log += static_cast<char>(name - 'a' + 'A'); }

private:
    void produce(float*, int, wave::Trigger) override { log += name; }

    std::string& log;
    char name;
};

struct Graph : testing::Test {
    wave::Environment environment{blockSize};
    std::string log;

    std::string takeLog() { return std::exchange(log, {}); }
    void noteRateChange() { log += '!'; }
};

TEST_F(Graph, OutputsRunInOrderAndOnlyCapturesRunAgainAfterAPull) {
    // A deque, because nodes must keep their address once the environment knows them: emplace_back
    // and pop_front leave the other elements in place.
    std::deque<Witness> nodes;
    for (char name = 'a'; const int order : {0, 0, 1, 1, 7, 5})
        nodes.emplace_back(environment, log, name++).setOutputOrder(order);
    idle(environment, 1);
    // Within orders 0 and 1 the node registered last runs first: b before a, d before c. The
    // orders 7 and 5 come last, with e ahead of f.
    EXPECT_EQ(takeLog(), "badcef");

    environment.nextBlock();
    for (const int index : {0, 2, 2})
        nodes[index].pullBlock(1);
    environment.process(1);
    // "ac" comes from the pulls, where c's second pull in the block runs nothing. process() then
    // adds "badef": a at order 0 runs again, while c at order 1 has its block already.
    EXPECT_EQ(takeLog(), "acbadef");

    nodes[1].setOutputOrder(1);
    nodes.pop_front();
    idle(environment, 1);
    EXPECT_EQ(takeLog(), "bdcef");
}

TEST_F(Graph, ADisabledNodeIsLeftAloneAndComesBackResetWithoutAllocating) {
    Witness node{environment, log, 'a'};
    const AllocationCounter allocations;
    node.setOutput();
    environment.addResettable(node);
    // Added twice, yet reset once: the log below gains a single A from environment.reset(). The
    // other A comes from enabling the node, ahead of its first run.
    environment.addResettable(node);
    node.setEnabled(false);
    environment.reset();
    idle(environment, 1);
    EXPECT_EQ(takeLog(), "");

    node.setEnabled(true);
    idle(environment, 1);
    environment.reset();
    EXPECT_EQ(takeLog(), "AaA");
    EXPECT_EQ(allocations.count(), 0);
}

TEST_F(Graph, OnlyANewValidRateResetsAndIsAnnounced) {
    wave::SubEnvironment child{environment};
    child.setFactor(2);
    Witness node{environment, log, 'a'};
    environment.addResettable(node);
    environment.sampleRateChanged.addHandler(static_cast<Graph*>(this), &Graph::noteRateChange);
    // 44100 is the rate already set, and the other values are no usable rates, so none of them may
    // reset or announce.
    for (const float rate : {44100.0f, 0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
        environment.setSampleRate(rate);
    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(child.sampleRate(), 88200.0f);

    environment.setSampleRate(48000.0f);
    EXPECT_EQ(takeLog(), "A!");
    EXPECT_EQ(child.sampleRate(), 96000.0f);
}

TEST_F(Graph, SubEnvironmentOutputsSeeTheParentAtTheStartOfTheBlock) {
    wave::SubEnvironment child{environment};
    child.setFactor(2);
    std::int64_t seen = -1;
    Signal output{child, [&](int) { return seen = environment.position(), 0.0f; }};
    output.setOutputOrder(wave::Producer::meterOrder);

    environment.nextBlock();
    environment.process(10, wave::ProcessMode::advanceOnly);
    EXPECT_EQ(output.runs, 0);
    idle(environment, 10);
    // The parent stands at 10 when the block starts and at 20 after it; by then the child has
    // covered 2 * 20 = 40 samples.
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(child.position(), 40);
}

TEST_F(Graph, ForwardersFollowTheirConnectionWithoutCopying) {
    Signal constant{environment, 3.0f};
    Signal other{environment, [](int position) { return static_cast<float>(position); }};
    wave::Forwarder forwarder{environment};
    wave::InputForwarder ofItsInput{environment, forwarder.input};
    // Equal pointers, here and below, mean that the block is handed on without a copy.
    EXPECT_EQ(step(forwarder).samples, environment.silence().samples);

    forwarder.input = &constant;
    EXPECT_TRUE(step(ofItsInput).isConstantAt(3.0f));
    EXPECT_TRUE(step(forwarder).isConstantAt(3.0f));
    EXPECT_EQ(step(forwarder).samples, constant.current().samples);

    // Both relay by now, so a new connection is heard once the shortcuts end.
    forwarder.input = &other;
    environment.endShortcuts();
    const wave::Block& block = step(ofItsInput);
    EXPECT_EQ(block.samples, other.current().samples);
    EXPECT_FALSE(block.isConstant);
    EXPECT_EQ(step(forwarder).samples, other.current().samples);
}

TEST_F(Graph, ARelayPastOtherRelaysEndsWithTheShortcutsOfEachEnvironmentOnTheWay) {
    wave::SubEnvironment child{environment};
    child.setFactor(1);
    Signal first{child, counting};
    Signal second{child, noise};
    wave::Forwarder inner{child};
    inner.input = &first;
    wave::Forwarder middle{environment};
    middle.input = &inner;
    wave::Forwarder outer{environment};
    outer.input = &middle;
    // Stepped twice, so that the second pull meets a relay that is already set up.
    step(outer);
    EXPECT_EQ(step(outer).samples, first.current().samples);

    // Only the child's shortcuts end, which must still reach the relays of the parent that lead into it.
    inner.input = &second;
    child.endShortcuts();
    EXPECT_EQ(step(outer).samples, second.current().samples);

    middle.input = &first;
    environment.endShortcuts();
    step(outer);
    EXPECT_EQ(step(outer).samples, first.current().samples);
    EXPECT_EQ(step(middle).samples, first.current().samples);
}

TEST_F(Graph, InputReadsNoFurtherThanTheHostBuffer) {
    const Samples host{1, 2, 3, 4, 5};
    wave::Input input{environment};
    input.setSource(host.data(), 5);
    // The second block straddles the end: 4, 5 and a zero. The third lies wholly behind it.
    EXPECT_EQ(render(input, 7, {3}), (Samples{1, 2, 3, 4, 5, 0, 0}));
}

TEST_F(Graph, AConstantBlockIsRewrittenWheneverItsBufferCannotBeTrusted) {
    Signal node{environment, 1.0f};
    const auto one = [](int) { return 1.0; };
    EXPECT_TRUE(follows(render(node, 300, {4, 256}), one));
    // The first sample equals the constant and the others do not, so a look at the first sample
    // alone would take the old constant block for intact.
    node.function = [](int position) { return position == 300 ? 1.0f : 9.0f; };
    step(node);
    node.function = nullptr;
    EXPECT_TRUE(follows(render(node, 256), one));
    node.value = 2.0f;
    EXPECT_EQ(render(node, 256), Samples(256, 2.0f));
}

TEST_F(Graph, DelayFilterRestartsFromSilenceAfterAResetOrAMissedBlock) {
    Signal source{environment, counting};
    wave::DelayFilter delay{environment, 300};
    delay.input = &source;
    const auto expectFreshStart = [&](int samples) {
        delay.setDelay(samples);
        const auto start = static_cast<int>(environment.position());
        // With a delay of 10, samples 0 to 9 are zero and sample 10 is what the source delivers at
        // start. Anything left in the ring from an earlier round would show up among the zeros.
        const auto delayed = [=](int i) { return i < samples ? 0 : counting(start + i - samples); };
        EXPECT_TRUE(follows(renderRagged(delay, 3000), delayed)) << samples;
    };
    expectFreshStart(0);
    environment.reset();
    expectFreshStart(300);
    idle(environment, 1);
    expectFreshStart(10);
}

TEST_F(Graph, ADelayThatIsAlsoACaptureKeepsWhatItDeliveredToThePull) {
    Signal source{environment, counting};
    wave::DelayFilter delay{environment, 300};
    delay.input = &source;
    delay.setDelay(10);
    // As an output the delay is run again by process(), after the pull, and must not move or
    // overwrite the block already handed out.
    delay.setOutput();
    for (const int length : {blockSize, 7, blockSize}) {
        const wave::Block pulled = step(delay, length);
        EXPECT_EQ(delay.current().samples, pulled.samples);
    }
}

TEST_F(Graph, ADelayForgetsAnOutputReadInPlaceWhenItsRingMoves) {
    Signal source{environment, counting};
    wave::DelayFilter delay{environment, 300};
    delay.input = &source;
    step(delay);
    // Without a delay the output lies in the ring itself. Growing the ring moves its memory, so
    // the stored output has to be dropped.
    delay.reserve(30000);
    EXPECT_EQ(delay.current()[0], 0.0f); // not a read of freed memory
    EXPECT_TRUE(follows(render(delay, 512), [](int i) { return counting(blockSize + i); }));
}

TEST_F(Graph, ARingTakesOverOnlyWhatItHasRoomFor) {
    DelayRingBuffer small{environment, 10};
    DelayRingBuffer large{environment, 3000};
    const Samples signal = generate(blockSize, counting);
    large.write(signal.data(), blockSize);
    EXPECT_FALSE(small.copyFrom(large));
    EXPECT_FALSE(small.holdsTheSameAs(large));
    EXPECT_EQ(small.at(0), 0.0f);

    DelayRingBuffer twin{environment, 3000};
    EXPECT_TRUE(twin.copyFrom(large));
    EXPECT_TRUE(twin.holdsTheSameAs(large));
}

TEST(HistoryBuffer, AlwaysShowsTheNewestSamplesInOnePiece) {
    HistoryBuffer history{10};
    const Samples signal = generate(100, counting);
    // The counts exceed the capacity of 10 in sum and, with 25, in a single write. The newest
    // value equals written: after the first 3 samples the history shows seven zeros, then 1, 2, 3.
    for (int written = 0; const int count : {3, 7, 10, 1, 9, 4, 25, 8}) {
        history.write(signal.data() + written, count);
        written += count;
        EXPECT_TRUE(follows({history.begin(), history.end()}, [&](int i) { return std::max(written - 9 + i, 0); }));
    }
    history.clear();
    EXPECT_EQ(Samples(history.begin(), history.end()), Samples(10));
}

TEST(AlignedBuffer, ResizingKeepsTheCommonPartAndZeroesTheRest) {
    AlignedFloatBuffer buffer{3};
    buffer.fill(1.0f);
    buffer.resize(5);
    // Five floats are padded to eight, one 32-byte unit, and the padding is zeroed too.
    EXPECT_EQ(Samples(buffer.data(), buffer.data() + 8), (Samples{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % 32, 0u);
    buffer.resize(-1);
    EXPECT_EQ(buffer.data(), nullptr);
}

TEST(AlignedBuffer, AnUnsetBufferKeepsWhatWasWrittenAcrossAResize) {
    AlignedFloatBuffer buffer{3, Initially::unset};
    buffer.fill(1.0f);
    buffer.resize(100);
    EXPECT_EQ(Samples(buffer.data(), buffer.data() + 3), (Samples{1, 1, 1}));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % 32, 0u);
    buffer.resize(2);
    EXPECT_EQ(Samples(buffer.data(), buffer.data() + 2), (Samples{1, 1}));
}

/// A parameter in [0, 1] that rests at 0 and has just been rendered.
struct Smoothing : Graph {
    FloatParameterSource source{environment, 0.0f};
    FloatParameter& parameter = source.parameter;

    // Without this block the first assign would jump instead of ramping, as for a parameter that
    // nobody has heard.
    Smoothing() { step(source); }
};

TEST_F(Smoothing, TheAutomaticRampIsLongerForSmallerJumps) {
    // At 44100 Hz, 882 samples are 20 ms. The jumps add up to the targets 0.3, 0.8 and 0.81. A
    // render of length - 1 samples and a block of one cover the ramp, whose first sample is still
    // the old value; the block after them is constant.
    for (const auto& [jump, length] : {std::pair{0.3f, 882}, {0.5f, 882}, {0.01f, 6239}}) {
        const float from = parameter.target();
        source.assign(from + jump);
        // Clang 14 cannot capture a structured binding, hence the init-captures.
        const auto line = [=, jump = jump, length = length](int i) { return from + double{jump} * i / length; };
        EXPECT_TRUE(follows(renderRagged(source, length - 1), line, 2e-7));
        EXPECT_FALSE(step(source, 1).isConstant);
        EXPECT_TRUE(step(source).isConstantAt(from + jump));
    }
}

TEST_F(Smoothing, AValueThatNobodyHeardJumpsUnlessARampTimeIsGiven) {
    FloatParameterSource neverRendered{environment, 0.0f};
    neverRendered.assign(1.0f);
    EXPECT_TRUE(step(neverRendered).isConstantAt(1.0f));

    // Stepping neverRendered let a block pass in which source was not pulled, so this value jumps
    // too.
    source.assign(0.5f);
    EXPECT_TRUE(step(source).isConstantAt(0.5f));

    idle(environment, 100);
    // 10 ms are 441 samples; an explicit time ramps even after a missed stretch.
    parameter.setValue(1.0f, 10.0f);
    EXPECT_TRUE(follows(
        render(source, 500), [](int i) { return std::min(0.5 + 0.5 * i / 441, 1.0); }, 2e-7));
}

TEST_F(Smoothing, ARampKeepsItsPaceUnrenderedAndTurnsWhereItIs) {
    source.assign(1.0f);
    // The ramp runs on while nobody pulls, and assigning the same target again does not restart
    // it, so sample 440 of 882 is next. After that one sample the ramp stands at 441 / 882 = 0.5,
    // where the way back begins.
    idle(environment, 440);
    source.assign(1.0f);
    EXPECT_NEAR(step(source, 1)[0], 440 / 882.0, 1e-6);
    source.assign(0.0f);
    EXPECT_NEAR(step(source)[0], 0.5, 1e-6);
}

TEST_F(Smoothing, ADiscontinuityEndsRampsAndMakesNewValuesJump) {
    source.assign(1.0f);
    step(source);
    environment.markDiscontinuity();
    EXPECT_TRUE(step(source).isConstantAt(1.0f));
    environment.markDiscontinuity();
    source.assign(0.25f);
    EXPECT_EQ(render(source, 256), Samples(256, 0.25f));
}

TEST_F(Smoothing, AnOldRampStaysFinishedAfterBillionsOfUnrenderedSamples) {
    source.assign(1.0f);
    step(source);
    // 3 * 2^30 = 3221225472 samples exceed a signed 32-bit count, which could wrap to a negative
    // time and revive the ramp.
    for (int i = 0; i < 3; ++i)
        environment.process(1 << 30, wave::ProcessMode::advanceOnly);
    EXPECT_TRUE(step(source).isConstantAt(1.0f));
}

TEST_F(Smoothing, ValuesStayInsideTheRange) {
    parameter.setValue(2.0f, 0.0f);
    EXPECT_TRUE(step(source).isConstantAt(1.0f));
    // Narrowing the range pulls the present value in, from 1 to 0.5. NaN, further down, lands on
    // the lower limit.
    parameter.setRange(-1.0f, 0.5f);
    EXPECT_TRUE(step(source).isConstantAt(0.5f));
    parameter.setValue(std::nanf(""), 0.0f);
    EXPECT_TRUE(step(source).isConstantAt(-1.0f));
}

TEST_F(Smoothing, ACyclicValueTakesTheShorterWayRound) {
    parameter.setRange(-1.0f, 1.0f);
    parameter.setValue(0.9f, 0.0f);
    parameter.period = 1.0f;
    // From 0.9 to 0.1 is 0.8 downwards but only 0.2 upwards across the period. The ramp starts at
    // 0.9 - 1 = -0.1, the same point on the circle, so that it ends on 0.1 itself.
    parameter.setValue(0.1f, 10.0f);
    EXPECT_TRUE(follows(
        render(source, 441), [](int i) { return -0.1 + 0.2 * i / 441; }, 1e-6));
}

TEST_F(Smoothing, ForwardersOutputACopiedParameterAndAReroutedBus) {
    parameter.setRange(0.0f, 8.0f);
    source.assign(5.0f);
    FloatParameter copy{parameter};
    FloatParameterForwarder ofCopy{copy};
    EXPECT_TRUE(step(ofCopy).isConstantAt(5.0f));

    FloatParameterBus bus{environment, 1.0f};
    FloatParameterBusForwarder ofBus{bus};
    EXPECT_TRUE(step(ofBus).isConstantAt(1.0f));
    bus.source = &ofCopy;
    EXPECT_TRUE(step(ofBus).isConstantAt(5.0f));
}

/// A constant that rests, as the matrix's knobs do, until its environment ends the shortcuts.
class Knob : public wave::Source {
public:
    Knob(wave::Environment& environment, float value) : Source(environment, wave::OwnBuffer::yes), value(value) {}

    // A resting node is not run again, so a new value alone would go unheard.
    void turn(float newValue) {
        value = newValue;
        environment().endShortcuts();
    }

    int runs = 0;

private:
    void produce(float* /*out*/, int numSamples, wave::Trigger /*trigger*/) override {
        ++runs;
        deliverConstant(value, numSamples);
        // Rest holds for this length only; a longer pull runs the node again.
        rest(numSamples);
    }

    float value;
};

TEST_F(Graph, ABusGroupAsksAgainWhenASourceMovesOrIsRewired) {
    Knob first{environment, 1.0f};
    Knob second{environment, 2.0f};
    Knob third{environment, 3.0f};
    Router select{environment, 2};
    // Without a ramp a changed selection is heard in full from the next block's first sample.
    select.rampMs = 0.0f;
    select.setInput(0, &second);
    select.setInput(1, &third);
    FloatParameterBus a{environment, 0.0f, 0.0f, 10.0f};
    FloatParameterBus b{environment, 0.0f, 0.0f, 10.0f};
    a.source = &first;
    b.source = &select;
    BusGroup<2> group{environment, {&a, &b}};

    struct Case {
        const char* change;
        std::function<void()> apply;
        int numSamples;
        bool unchanged;
        float a, b;
    };
    // The rows run in order, each from the state the last one left. A pull counts as unchanged
    // only if the blocks already held are long enough: 32 after 64 passes, 128 does not. Once b
    // follows its own source, no pull is reported as unchanged, even when the value stays the
    // same.
    for (const auto& [change, apply, numSamples, unchanged, wantedA, wantedB] : {
             Case{"first pull", [] {}, 64, false, 1, 2},
             {"nothing", [] {}, 64, true, 1, 2},
             {"a shorter block", [] {}, 32, true, 1, 2},
             {"a longer block", [] {}, 128, false, 1, 2},
             {"a source's value", [&] { first.turn(4.0f); }, blockSize, false, 4, 2},
             {"a bus's source", [&] { a.source = &third; }, blockSize, false, 3, 2},
             {"the router's selection", [&] { select.selection = 1; }, blockSize, false, 3, 3},
             {"nothing again", [] {}, blockSize, true, 3, 3},
             {"a source that hears every pull", [&] { b.source = &b.ownSource; }, blockSize, false, 3, 0},
             {"not even so", [] {}, blockSize, false, 3, 0},
             {"its value", [&] { b.parameter().setValue(5.0f, 0.0f); }, blockSize, false, 3, 5},
         }) {
        SCOPED_TRACE(change);
        apply();
        const int runsBefore = first.runs + second.runs + third.runs;
        environment.nextBlock();
        EXPECT_EQ(group.pullUnchanged(numSamples), unchanged);
        environment.process(numSamples);
        EXPECT_EQ(group[0][0], wantedA);
        EXPECT_EQ(group[1][0], wantedB);
        // An unchanged report must also have cost nothing: no knob ran.
        if (unchanged) {
            EXPECT_EQ(first.runs + second.runs + third.runs, runsBefore);
        }
    }
}

TEST_F(Graph, ABusGroupKeepsTheBlocksOfRestingBusesWhileAnotherMoves) {
    Knob knob{environment, 1.0f};
    Knob other{environment, 2.0f};
    FloatParameterBus moving{environment, 0.0f, 0.0f, 10.0f}; // Its own parameter hears every pull.
    FloatParameterBus resting{environment, 0.0f, 0.0f, 10.0f};
    resting.source = &knob;
    BusGroup<2> group{environment, {&moving, &resting}};

    struct Case {
        const char* change;
        std::function<void()> apply;
        int numSamples;
        float moving, resting;
        int knobRuns, otherRuns;
    };
    // Run counts are totals since the start. Setting the moving value costs the knob one run, from
    // 1 to 2. A quiet block of 32 costs none, but 128 costs another, because the kept block is too
    // short.
    for (const auto& [change, apply, numSamples, wantedMoving, wantedResting, knobRuns, otherRuns] : {
             Case{"first pull", [] {}, 64, 0, 1, 1, 0},
             {"nothing", [] {}, 64, 0, 1, 1, 0},
             {"the moving value", [&] { moving.parameter().setValue(5.0f, 0.0f); }, 64, 5, 1, 2, 0},
             {"nothing again", [] {}, 32, 5, 1, 2, 0},
             {"a longer block", [] {}, 128, 5, 1, 3, 0},
             {"the resting value", [&] { knob.turn(4.0f); }, 128, 5, 4, 4, 0},
             {"the resting bus's source", [&] { resting.source = &other; }, 128, 5, 2, 4, 1},
             {"nothing once more", [] {}, 128, 5, 2, 4, 1},
         }) {
        SCOPED_TRACE(change);
        apply();
        environment.nextBlock();
        EXPECT_FALSE(group.pullUnchanged(numSamples));
        environment.process(numSamples);
        EXPECT_EQ(group[0][0], wantedMoving);
        EXPECT_EQ(group[1][0], wantedResting);
        EXPECT_EQ(knob.runs, knobRuns);
        EXPECT_EQ(other.runs, otherRuns);
    }
}

/// Glides for as many blocks as it is told, then rests at its target as a matrix target does: without ending the
/// shortcuts, since its block is only as long as the pull that found it at rest.
class Glide : public wave::Source {
public:
    Glide(wave::Environment& environment, float target, int movingBlocks)
        : Source(environment, wave::OwnBuffer::yes), target(target), movingBlocks(movingBlocks) {}

private:
    void produce(float* out, int numSamples, wave::Trigger /*trigger*/) override {
        // With movingBlocks at 1 the first call glides and the second rests. The gliding samples
        // count up from 0, so remains of them stand out from a constant target.
        if (movingBlocks-- > 0) {
            for (int i = 0; i < numSamples; ++i)
                out[i] = static_cast<float>(i);
            endShortcut();
            return;
        }
        deliverConstant(target, numSamples);
        rest(numSamples);
    }

    float target;
    int movingBlocks;
};

// The first block holds the glide, 0 to 63; the second rewrites only 16 samples with 7 and rests.
// Handing that block on for a pull of 64 would expose samples 16 to 63 of the glide.
TEST_F(Graph, ABusGroupHandsOnNoMoreOfABlockThanWasPulled) {
    Knob knob{environment, 1.0f};
    Glide glide{environment, 7.0f, 1};
    FloatParameterBus resting{environment, 0.0f, 0.0f, 10.0f};
    FloatParameterBus gliding{environment, 0.0f, 0.0f, 10.0f};
    resting.source = &knob;
    gliding.source = &glide;
    BusGroup<2> group{environment, {&resting, &gliding}};

    // The glide comes to rest in a short block; a longer one then needs all of it.
    for (const int numSamples : {64, 16, 64}) {
        SCOPED_TRACE(numSamples);
        environment.nextBlock();
        static_cast<void>(group.pullUnchanged(numSamples));
        environment.process(numSamples);
    }
    const wave::Block& glided = group[1];
    ASSERT_TRUE(glided.isConstant);
    // The flag alone does not prove that the samples were written, so each of the 64 is read.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(glided[i], 7.0f) << "at " << i;
}

} // namespace
