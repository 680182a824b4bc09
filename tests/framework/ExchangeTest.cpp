/*
 * Checks the round trip between processor and model: level reset requests go one way, and audio,
 * spectrum, levels and MIDI come back. The rig carries both messages as plain strings of bytes, so
 * a test can cut the answer at a chosen length. The sources give fixed numbers, which tell at the
 * far end where a value came from.
 */
#include "framework/model/DisplayProxies.h"
#include "tests/framework/ToyProduct.h"

#include <gtest/gtest.h>

namespace {

struct FixedLevel final : LevelSource {
    Detection detection() const override { return Detection::highest; }
    float level(int) override { return db; }
    void reset() override { ++resets; }

    float db = 0;
    int resets = 0;
};

/// Two numbers, as one block of audio and as a spectrum. They are only there while it is locked.
struct FixedSamples final : AudioSource, SpectrumSource {
    void lock() override { count = 2; }
    void unlock() override { count = 0; }
    int blockLength() const override { return count; }
    const float* data(int, int) const override { return samples.data(); }
    int numBlocks() const override { return 1; }
    int numChannels() const override { return 1; }
    const float* data() const override { return samples.data(); }
    int size() const override { return count; }
    int value() const override { return 42; }

    std::array<float, 2> samples{0.25f, 0.75f};
    int count = 0;
};

struct ExchangeRig {
    explicit ExchangeRig(int numChannels) : processor(numChannels) {
        processor.addAudioSource(samples);
        processor.addSpectrumSource(samples);
        // One source more than there are channels, 10 dB apart: -30, -20 and, with two channels,
        // -10.
        for (int i = 0; i <= numChannels; ++i) {
            levels[i].db = -30.0f + 10.0f * static_cast<float>(i);
            processor.addLevelSource(levels[i]);
        }
        model.setChannelCount(numChannels);
    }

    // The requests go first and whole; cutAt shortens just the answer, and its default leaves that
    // whole too.
    void exchange(std::size_t cutAt = std::string::npos) {
        const std::string request = bytesOf([&](auto& writer) { model.writeLevelResetRequests(writer); });
        readFrom(request, [&](auto& reader) { processor.readLevelResetRequests(reader); });
        const std::string answer = bytesOf([&](auto& writer) { processor.writeDisplayData(writer); });
        readFrom(answer.substr(0, cutAt), [&](auto& reader) { model.handleProcessorData(reader); });
    }

    FixedSamples samples;
    std::array<FixedLevel, 3> levels;
    ToyProcessor processor;
    ToyPlugin model;
    Observer observer{model};
    DisplayProxies& proxies = model.getDisplayProxies();
};

TEST(Exchange, CarriesEverySourceToItsProxyAndResetsBack) {
    for (const int numChannels : {1, 2}) {
        ExchangeRig rig(numChannels);
        rig.model.getCombinedLevelSource(0).reset();
        rig.exchange();
        rig.exchange();

        EXPECT_EQ(rig.proxies.getAudio(0).numBlocks(), 2);
        EXPECT_EQ(rig.proxies.getAudio(0).data(1, 0)[1], 0.75f);
        EXPECT_EQ(rig.proxies.getLevel(0).level(0), -30.0f);
        // The combined meter leaves out source 0. With two channels it shows the higher of -20 and
        // -10, with one channel source 1 alone.
        EXPECT_EQ(rig.model.getCombinedLevelSource(0).level(0), numChannels == 1 ? -20.0f : -10.0f);
        EXPECT_EQ(rig.proxies.getSpectrum(0).value(), 42);
        EXPECT_EQ(rig.proxies.getSpectrum(0).size(), 2);
        // Zero again shows that the exchange has released its lock.
        EXPECT_EQ(rig.samples.count, 0);
        EXPECT_EQ(rig.levels[0].resets, 0);
        // One reset after two exchanges: the request is sent once and then forgotten.
        EXPECT_EQ(rig.levels[1].resets, 1);
        EXPECT_EQ(rig.levels[2].resets, numChannels - 1);
    }
}

TEST(Exchange, ChannelCountRepointsTheMetersUnlessItIsImpossible) {
    ExchangeRig rig(2);
    rig.exchange();
    CombinedLevelSource& meter = rig.model.getCombinedLevelSource(0);
    // 2 is already set, and -1, 0 and 3 are refused, so 1 alone causes a call.
    for (const int count : {2, -1, 0, 3, 1})
        rig.model.setChannelCount(count);
    EXPECT_EQ(meter.level(0), -20.0f);
    EXPECT_EQ(rig.observer.takeEditor(), Observer::Calls{"channelCountChanged 0"});
}

TEST(Exchange, EditorSeesFreshMidiEvenWhileMidiIsDisabled) {
    ExchangeRig rig(2);
    set(rig.processor.midiState, 1);
    rig.processor.queueMidiEvent({0x90, 1, 2, 30});
    rig.exchange();
    rig.processor.queueMidiEvent({0x90, 3, 4, 30});
    rig.exchange();
    // The second event has replaced the first, which nobody took, and taking it leaves nothing
    // behind.
    EXPECT_EQ(rig.model.takeEditorMidiEvent(), MidiEvent(0x90, 3, 4));
    EXPECT_FALSE(rig.model.takeEditorMidiEvent());
}

TEST(Exchange, CutMessageDeliversNothingHalfRead) {
    ExchangeRig rig(2);
    // The third level ends at byte 20 + 48 = 68 and the MIDI event at 68 + 20 = 88.
    constexpr std::size_t lastLevelEnd = 20 + 3 * 16;
    constexpr std::size_t midiEventEnd = lastLevelEnd + 16 + 4;
    // The lengths go up, so no longer answer has filled the proxy before a shorter one is tried.
    // The last is 87, one byte short of the whole event.
    for (std::size_t length = 0; length < midiEventEnd; ++length) {
        rig.processor.queueMidiEvent({0x90, 1, 2});
        rig.exchange(length);
        EXPECT_EQ(rig.proxies.getLevel(2).level(0), length < lastLevelEnd ? silenceDb : -10.0f) << length;
        EXPECT_FALSE(rig.model.takeEditorMidiEvent()) << length;
    }
}

} // namespace
