/*
 * Feeds metering nodes from an audio loop on the calling thread while a second thread keeps
 * reading them. Both tests hand these two halves to one runner, and the reading half checks what
 * it gets against values that a half-written result would not show. Meanwhile the audio half also
 * resets the graph, switches a setting or raises the sample rate, so the reader meets the nodes in
 * the middle of such changes.
 */
#include "dsp/metering/LevelMeter.h"
#include "dsp/metering/RealTimeAudioBuffer.h"
#include "tests/dsp/GraphRig.h"

#include <atomic>
#include <thread>

namespace {

using namespace graphRig;

/// Runs `audio` and `read` side by side until each has had its share of turns.
void runSideBySide(const std::function<void(int block)>& audio, const std::function<void()>& read) {
    constexpr int turns = 3000;
    std::atomic<int> reads{0};
    std::atomic<bool> done{false};
    std::thread reader{[&] {
        for (; !done.load(std::memory_order_relaxed); reads.fetch_add(1, std::memory_order_relaxed))
            read();
    }};
    // Goes on until both sides have had 3000 turns, so a slow reader still gets that many reads
    // while audio is running.
    for (int block = 0; block < turns || reads.load(std::memory_order_relaxed) < turns; ++block)
        audio(block);
    done = true;
    reader.join();
}

TEST(MeteringThreads, AMeterIsReadWhileItIsFedResetAndReconfigured) {
    wave::Environment environment{blockSize};
    Signal source{environment, 0.1f};
    LevelMeter meter{environment};
    meter.setInput(&source);
    const auto audio = [&](int block) {
        idle(environment, 32);
        meter.latchOverloads = block % 3 == 0;
        if (block % 7 == 0)
            environment.reset();
    };
    runSideBySide(audio, [&] {
        const float level = meter.level(LevelSource::maximumPeak);
        // An amplitude of 0.1 is -20 dB, and -90 is the reading when nothing has been measured
        // since a reset. Nothing between the two may appear.
        EXPECT_TRUE(level == -90.0f || std::abs(level + 20.0f) < 1e-3f) << level;
        meter.reset();
    });
}

TEST(MeteringThreads, CapturedGroupsArriveWholeAndInOrder) {
    for (const bool stopWhenFull : {true, false}) {
        wave::Environment environment{blockSize};
        Signal source{environment, 0.0f};
        RealTimeAudioBuffer buffer{environment, 1};
        buffer.stopWhenFull = stopWhenFull;
        RealTimeAudioBuffer::Measurement& measurement = buffer.measurement(0);
        measurement.setSource(0, &source);

        const auto audio = [&](int block) {
            source.value = static_cast<float>(block);
            idle(environment, blockSize);
            if (block % 500 == 499)
                environment.setSampleRate(environment.sampleRate() + 20000.0f);
        };
        float newest = -1.0f;
        runSideBySide(audio, [&] {
            measurement.lock();
            for (int block = 0; block < measurement.numBlocks(); ++block) {
                const float* samples = measurement.data(block, 0);
                // The exchange returns the previous number and stores this one, so a repeated or
                // reordered block fails. Starting from -1 lets block number 0 pass.
                EXPECT_GT(samples[0], std::exchange(newest, samples[0]));
                EXPECT_EQ(std::count(samples, samples + blockSize, newest), blockSize);
            }
            measurement.unlock();
        });
    }
}

} // namespace
