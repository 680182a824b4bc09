/*
 * Drives level meters, capture buffers and their stream proxies with known signals and checks what
 * a reader on the other side would see. The audio side advances through idle, while the reading
 * side calls level or collects blocks; reading takes what has gathered since the last look, so the
 * rhythm of the calls matters. Meter data and captured blocks pass through an in-memory stream
 * into proxies, which must take over a complete message or refuse it and keep their contents.
 * Several expected values follow from the fall rates, 150 dB per second for the fast reading and
 * 15 for the held one.
 */
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "dsp/metering/AudioSourceProxy.h"
#include "dsp/metering/CombinedLevelSource.h"
#include "dsp/metering/LevelMeter.h"
#include "dsp/metering/LevelSourceProxy.h"
#include "dsp/metering/MeterGroup.h"
#include "dsp/metering/RealTimeAudioBuffer.h"
#include "dsp/metering/SpectrumSourceProxy.h"
#include "dsp/sr/FIRConverter.h"
#include "tests/dsp/GraphRig.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StandInPlatform.h"

#include <sstream>

namespace {

using namespace graphRig;

constexpr int fast = LevelSource::fastPeak;
constexpr int held = LevelSource::heldPeak;
constexpr int maximum = LevelSource::maximumPeak;

/// Both ends of the real-time stream.
struct Pipe {
    // Must stay ahead of the writer and the reader: members are built in order of declaration, and
    // both are constructed on this stream.
    std::stringstream stream;
    BinaryDataWriter writer{stream};
    BinaryDataReader reader{stream};

    Pipe() = default;
    Pipe(std::initializer_list<int> counts, const Samples& samples) {
        for (const int count : counts)
            writer.writeInt(count);
        writer.writeFloats(samples);
    }

    // Lets a temporary Pipe be passed straight to a read function. It lives until the end of the
    // full expression, long enough for the call.
    operator BinaryDataReader&() { return reader; }
};

/// At 10 kHz, so that 10 ms are 100 samples.
struct Meter : testing::Test {
    // The environment comes first because the source and the meter are built on it and must be
    // destroyed before it.
    wave::Environment environment{blockSize};
    Signal source{environment, 0.0f};
    LevelMeter meter{environment};

    Meter() {
        environment.setSampleRate(10000.0f);
        meter.setInput(&source);
    }

    /// Plays a level while an editor looks every 10 ms.
    void play(float amplitude, int milliseconds) {
        // Each step runs 100 samples and then takes a reading whose value is dropped. The call
        // still matters, since it picks up the gathered peaks; without it they would pile up until
        // the next check.
        source.value = amplitude;
        for (int time = 0; time < milliseconds; time += 10) {
            idle(environment, 100);
            meter.level(fast);
        }
    }
};

// Times add up from the end of the burst at -20 dB. The fast reading still stands at 50 ms and has
// lost 30 dB by 250 ms. The held one still stands at 2000 ms and loses 15 dB in the second after
// that.
TEST_F(Meter, ReadingsHoldAndThenFallEachAtItsOwnPace) {
    EXPECT_EQ(meter.level(held), -90.0f);
    play(-0.1f, 10);
    play(0.0f, 50);
    EXPECT_NEAR(meter.level(fast), -20.0, 1e-3);
    play(0.0f, 200);
    EXPECT_NEAR(meter.level(fast), -50.0, 1e-3);
    play(0.0f, 1750);
    EXPECT_EQ(meter.level(fast), -90.0f);
    EXPECT_NEAR(meter.level(held), -20.0, 1e-3);
    play(0.0f, 1000);
    EXPECT_NEAR(meter.level(held), -35.0, 1e-3);
    EXPECT_NEAR(meter.level(maximum), -20.0, 1e-3);
    meter.reset();
    EXPECT_EQ(meter.level(maximum), -90.0f);
}

// The peak at 0 dB holds for two seconds, and the one at -6 dB arrives about 1.5 seconds in.
// Falling without a stop, the reading would be near -22.6 dB at the end; instead it waits at the
// later peak.
TEST_F(Meter, TheHeldPeakPausesAtAPeakFromTheSecondHalfOfItsHold) {
    play(1.0f, 10);
    play(0.0f, 1500);
    play(0.5f, 10);
    play(0.0f, 2000);
    EXPECT_NEAR(meter.level(held), -6.0206, 1e-3);
}

// An amplitude of 10 is 20 dB, which reads as the upper limit of 6. Neither three seconds of
// silence nor a reset of the environment releases it. The meter's own reset lets it fall again,
// 1.5 dB in 100 ms.
TEST_F(Meter, AnOverloadStaysUntilTheEditorResets) {
    play(10.0f, 10);
    play(0.0f, 3000);
    environment.reset();
    EXPECT_EQ(meter.level(held), 6.0f);
    meter.reset();
    play(0.0f, 100);
    EXPECT_NEAR(meter.level(held), 4.5, 1e-3);
}

TEST_F(Meter, BlocksThatNobodyTookAreMergedAndAnOldBacklogShowsOnlyInTheMaximum) {
    source.function = [](int i) { return i == 3 || i == 1003 ? 0.5f : 0.01f; };
    // No reading is taken during these 1000 samples, so the single peak at sample 3 must survive
    // the merging of the blocks after it.
    idle(environment, 1000);
    EXPECT_NEAR(meter.level(fast), -6.0206, 1e-3);

    environment.reset();
    idle(environment, 256);
    source.function = nullptr;
    for (int i = 0; i < 5; ++i) {
        environment.nextBlock();
        source.pullBlock(blockSize);
        // The five arguments add up to 2,684,354,560, more than a signed 32-bit integer holds. By
        // then the peak is too old for the fast reading, but the maximum still has to include it.
        environment.process(1 << 29);
    }
    EXPECT_EQ(meter.level(fast), -90.0f);
    EXPECT_NEAR(meter.level(maximum), -6.0206, 1e-3);
}

// No audio runs after the first 10 ms, so only the clock can move the readings. The last 10 ms
// step takes off 1.5 dB, the same rate as with the host running.
TEST_F(Meter, WithTheHostStoppedReadingsFallByTheClock) {
    play(1.0f, 10);
    standIn::advanceClock(100);
    EXPECT_EQ(meter.level(fast), 0.0f);
    standIn::advanceClock(100);
    EXPECT_NEAR(meter.level(fast), -30.0, 0.1);
    standIn::advanceClock(10);
    EXPECT_NEAR(meter.level(fast), -31.5, 0.1);
    standIn::advanceClock(10000);
    EXPECT_EQ(meter.level(held), -90.0f);
}

TEST_F(Meter, DetectionDomainAndRangeDecideTheReading) {
    // Looking for the lowest level turns the limits round: with nothing measured the reading is 6,
    // the top of the range, and a single sample of -0.1 among ones decides the result.
    meter.detection_ = LevelSource::Detection::lowest;
    EXPECT_EQ(meter.level(fast), 6.0f);
    source.function = [](int i) { return i == 50 ? -0.1f : 1.0f; };
    idle(environment, 100);
    EXPECT_NEAR(meter.level(fast), -20.0, 1e-3);
    meter.floor = -12.0f;
    EXPECT_EQ(meter.level(maximum), -12.0f);

    source.function = nullptr;
    // In the power domain the level is 10 * log10 of the value, so 0.1 reads -10 dB rather than
    // -20.
    meter.inputDomain = LevelMeter::LevelDomain::power;
    play(0.1f, 10);
    EXPECT_NEAR(meter.level(fast), -10.0, 1e-3);
    meter.setInput(nullptr);
    EXPECT_EQ(meter.level(maximum), 6.0f);
}

TEST_F(Meter, OversampledItFindsThePeakBetweenTheSamples) {
    sr::ConverterStyle style{environment, 2};
    sr::Interpolator interpolator{style};
    meter.setInterpolator(style, interpolator);
    meter.oversampled = true;
    // These samples are a sine at a quarter of the sample rate, caught 45 degrees either side of
    // its crest. They show 0.5, or -6.02 dB, but the crest between them is 0.707, or -3.01 dB.
    source.function = [](int i) { return i % 4 < 2 ? 0.5f : -0.5f; };
    idle(environment, 256);
    environment.reset();
    idle(environment, 256);
    EXPECT_NEAR(meter.level(fast), -3.01, 0.01);
}

TEST(MeterGroup, ItsMetersReadAsTheyWouldAloneAndRestartWithTheEnvironment) {
    wave::Environment environment{blockSize};
    environment.setSampleRate(10000.0f);
    // A peak every 700 samples against steps of 100 leaves most steps without one, so both holding
    // and falling get compared.
    Signal source{environment, [](int i) { return i % 700 == 0 ? 0.5f : 0.01f; }};
    LevelMeter alone{environment}, grouped{environment};
    MeterGroup group{environment};
    group.add(grouped);
    for (LevelMeter* meter : {&alone, &grouped})
        meter->setInput(&source);

    for (int time = 0; time < 2000; time += 10) {
        idle(environment, 100);
        ASSERT_EQ(grouped.latestExtreme(), alone.latestExtreme()) << "at " << time << " ms";
        for (const int reading : {fast, held})
            ASSERT_EQ(grouped.level(reading), alone.level(reading)) << "at " << time << " ms";
    }
    environment.reset();
    EXPECT_FALSE(grouped.latestExtreme());

    wave::Environment other{blockSize};
    LevelMeter elsewhere{other};
    EXPECT_THROW(group.add(elsewhere), std::invalid_argument);
}

TEST_F(Meter, ProxiesMirrorItCombineAndPassResetsOnOnce) {
    play(0.1f, 10);
    Pipe pipe;
    meter.writeLevels(pipe.writer);
    LevelSourceProxy proxy{LevelSource::Detection::lowest};
    ASSERT_TRUE(proxy.read(pipe.reader));
    LevelSourceProxy other{LevelSource::Detection::lowest, -3.0f};
    EXPECT_EQ(CombinedLevelSource(proxy).level(held), meter.level(held));
    // Both proxies were made for the lowest level, but reading the stream gave the first one the
    // meter's own detection. The first source decides how the levels combine: -20 and -3 give the
    // higher with proxy in front and the lower with other in front.
    EXPECT_EQ(CombinedLevelSource(proxy, &other).level(held), -3.0f);
    EXPECT_EQ(CombinedLevelSource(other, &proxy).level(held), meter.level(held));

    CombinedLevelSource(other, &proxy).reset();
    // A reset request is sent once. The second write reports 0, so the far side does not reset
    // again.
    for (const int expected : {1, 0}) {
        proxy.writeResetRequest(pipe.writer);
        EXPECT_EQ(pipe.reader.readByte(), expected);
    }
    // The stream is used up, so the read fails, and the levels from the earlier message must
    // remain.
    EXPECT_FALSE(proxy.read(pipe.reader));
    EXPECT_EQ(proxy.level(maximum), meter.level(maximum));
}

struct Capture : testing::Test {
    wave::Environment environment{blockSize};
    Signal source{environment, counting};
    RealTimeAudioBuffer buffer{environment, 2};
    AudioSource& measurement = buffer.measurement(1);

    // Only channel 1 of measurement 1 has a source; collect relies on that when it expects zeros
    // on channel 0.
    Capture() { buffer.measurement(1).setSource(1, &source); }

    /// What arrives through the stream on the connected channel.
    Samples collect() {
        Pipe pipe;
        // The blocks are written between lock and unlock, so the set being sent is held for the
        // whole write.
        measurement.lock();
        measurement.writeBlocks(pipe.writer);
        measurement.unlock();
        AudioSourceProxy proxy;
        EXPECT_TRUE(proxy.readBlocks(pipe.reader));
        Samples samples;
        for (int block = 0; block < proxy.numBlocks(); ++block) {
            samples.insert(samples.end(), proxy.data(block, 1), proxy.data(block, 1) + proxy.blockLength());
            EXPECT_EQ(proxy.data(block, 0)[0], 0.0f);
        }
        return samples;
    }

    static Samples run(int first, int count) {
        return generate(count, [=](int i) { return counting(first + i); });
    }
};

// Samples travel in groups of 256. Of the first 300, 44 stay behind, and with 468 more they make
// exactly two groups, starting at sample 256. The audio side must do this without allocating.
TEST_F(Capture, OnlyWholeGroupsArriveAndNoSampleIsLost) {
    const AllocationCounter allocations;
    idle(environment, 200);
    idle(environment, 100);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(collect(), run(0, 256));
    idle(environment, 468);
    EXPECT_EQ(collect(), run(256, 512));
}

TEST_F(Capture, AFullPoolDiscardsTheBacklogOrOverwritesTheOldest) {
    // The pool holds 32 groups, and the 33rd empties it when stopWhenFull is set. When it is not,
    // the newest 32 of 73 groups remain, hence the start at group 41. At 192 kHz the pool holds
    // 64.
    idle(environment, 33 * 256);
    EXPECT_EQ(collect(), Samples{});
    buffer.stopWhenFull = false;
    idle(environment, 40 * 256);
    EXPECT_EQ(collect(), run(41 * 256, 32 * 256));

    environment.setSampleRate(192000.0f);
    idle(environment, 100 * 256);
    EXPECT_EQ(collect().size(), 64u * 256);
}

// One active measurement is enough to keep the source running. After the rest, capture starts at
// sample 600: the skipped 300 samples are absent, and so are the 44 left over from before, which
// would otherwise be joined to unrelated audio.
TEST_F(Capture, ItRestsWhileNoMeasurementIsActiveAndResumesAfresh) {
    buffer.measurement(0).active = false;
    idle(environment, 300);
    buffer.measurement(1).active = false;
    idle(environment, 300);
    EXPECT_EQ(source.runs, 2);
    buffer.measurement(1).active = true;
    idle(environment, 256);
    EXPECT_EQ(collect(), run(600, 256));
}

TEST(AudioSourceProxy, GathersBlocksOfOneShapeWithinABound) {
    AudioSourceProxy proxy;
    for (int piece = 1; piece <= 1000; ++piece) {
        ASSERT_TRUE(proxy.readBlocks(Pipe({2, 3, 4}, Samples(24, static_cast<float>(piece)))));
        ASSERT_LE(proxy.numBlocks(), AudioSourceProxy::mostBlocks);
        // Old blocks may be dropped to stay within the bound, but at least half the bound must
        // remain, and the newest block has to be the last.
        ASSERT_GE(proxy.numBlocks(), std::min(3 * piece, AudioSourceProxy::mostBlocks / 2));
        ASSERT_EQ(proxy.data(proxy.numBlocks() - 1, 1)[3], piece);
    }
    // A block length of 2 instead of 4 cannot be appended to the gathered blocks, so the new block
    // replaces them.
    ASSERT_TRUE(proxy.readBlocks(Pipe({2, 1, 2}, Samples(4))));
    EXPECT_EQ(proxy.numBlocks(), 1);
    proxy.unlock();
    EXPECT_EQ(proxy.data(0, 0), nullptr);
}

TEST(AudioSourceProxy, RefusesImpossibleCountsAndChangesNothing) {
    AudioSourceProxy proxy;
    ASSERT_TRUE(proxy.readBlocks(Pipe({1, 1, 2}, {7, 8})));
    // Each triple defeats a simple check: two negatives multiply to a positive count, {2, 1, 3}
    // needs 6 samples but 5 follow, 2^30 * 2^30 * 16 is 2^64 and wraps to 0 in 64 bits, and zeros
    // hide a negative block count.
    for (const auto& [channels, blocks, length] :
         {std::array{-1, -1, 2}, {2, 1, 3}, {1 << 30, 1 << 30, 16}, {0, -1, 0}}) {
        EXPECT_FALSE(proxy.readBlocks(Pipe({channels, blocks, length}, Samples(5))));
        ASSERT_EQ(proxy.numBlocks(), 1);
        EXPECT_EQ(proxy.data(0, 0)[1], 8.0f);
    }
}

TEST(SpectrumSourceProxy, KeepsPeaksUntilItIsReadAndRefusesAShortFrame) {
    SpectrumSourceProxy proxy;
    const auto after = [&](const Samples& frame) {
        EXPECT_TRUE(proxy.read(Pipe({42, static_cast<int>(frame.size())}, frame)));
        return Samples(proxy.data(), proxy.data() + proxy.size());
    };
    // Until unlock marks the data as read, frames of equal size merge by their maximum: {1, 5} and
    // {3, 2} give {3, 5}. After it, an empty frame changes nothing and the next full one replaces
    // the peaks. A frame of another size replaces them even unread.
    after({1, 5});
    EXPECT_EQ(after({3, 2}), (Samples{3, 5}));
    proxy.unlock();
    EXPECT_EQ(after({}), (Samples{3, 5}));
    EXPECT_EQ(after({0, 1}), (Samples{0, 1}));
    EXPECT_EQ(after({-1}), Samples{-1});
    EXPECT_FALSE(proxy.read(Pipe({7, 2}, {9})));

    // The refused frame carried a leading 7, yet the proxy still writes 42 and its old value, so a
    // failed read must not alter even the first field.
    Pipe pipe;
    proxy.writeFrame(pipe.writer);
    EXPECT_EQ(pipe.stream.str(), Pipe({42, 1}, {-1}).stream.str());
}

} // namespace
