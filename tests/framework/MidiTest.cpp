/*
 * Checks how raw MIDI messages turn into receiver calls, and how the map ties controllers to
 * parameters. The decoder tests compare a transcript, so the order of the calls counts as well as
 * their kind. The map tests also count notifications, because a change announced twice, or
 * announced when nothing changed, would not show in the entries.
 */
#include "framework/midi/AbstractChannelEventReceiver.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/midi/DefaultEventReceiver.h"
#include "framework/midi/MidiDecoder.h"
#include "tests/framework/ToyProduct.h"

#include <gtest/gtest.h>

namespace {

// Serves as channel receiver, as listener behind another receiver and as system receiver, with one
// text for them all.
struct Transcript final : AbstractChannelEventReceiver,
                          AbstractChannelEventReceiver::Listener,
                          AbstractMusicEventReceiver::SystemReceiver {
    void channelPressure(float value) override { text << "pressure " << value << ';'; }
    void polyPressure(int note, float value) override { text << "poly " << note << ' ' << value << ';'; }
    void controlChange(int controller, int raw, float) override { text << "cc " << controller << ' ' << raw << ';'; }
    void noteOff(int note, float velocity) override { text << "off " << note << ' ' << velocity << ';'; }
    void noteOn(int note, float velocity) override { text << "on " << note << ' ' << velocity << ';'; }
    void allNotesOff() override { text << "all off;"; }
    void pitchBend(float value) override { text << "bend " << value << ';'; }
    void programChange(int bank, int program) override { text << "program " << bank << ' ' << program << ';'; }
    void modulationWheel(float value) override { text << "wheel " << value << ';'; }
    void reset() override { text << "reset;"; }

    std::ostringstream text;
};

struct ChangeCounter {
    // Registers its own address, so the counter must stay where it was built while the map can
    // still fire.
    explicit ChangeCounter(ControllerMapping& map) { map.changed.addHandler(this, &ChangeCounter::count); }
    void count() { ++changes; }

    int changes = 0;
};

TEST(MidiDecoder, SplitsMessagesByKind) {
    struct Case {
        std::vector<MidiEvent> messages;
        const char* expected;
    };
    // Values are scaled so that 127 gives 1, and a note-on with velocity 0 counts as a note-off.
    // The bank is 128 times controller 0 plus controller 32: 128 + 5 = 133, then 2 * 128 + 5 =
    // 261, as the 5 is remembered. 0x40 is no status byte and gives nothing.
    const Case cases[] = {
        {{{0x92, 60, 127}}, "on 60 1;"},
        {{{0x92, 60, 0}}, "off 60 0;"},
        {{{0x80, 61, 127}}, "off 61 1;"},
        {{{0xA0, 62, 127}, {0xD0, 127, 0}}, "poly 62 1;pressure 1;"},
        {{{0xB0, 7, 100}, {0xB0, 123, 0}}, "cc 7 100;all off;"},
        {{{0xB2, 0, 1}, {0xB2, 32, 5}, {0xC2, 7, 0}, {0xB2, 0, 2}, {0xC2, 0, 0}}, "program 133 7;program 261 0;"},
        {{{0xE0, 0, 0}, {0xE0, 127, 127}}, "bend -0.5;bend 0.5;"},
        {{{0x40, 60, 127}, {0xF8, 0, 0}, {0xFF, 0, 0}}, "reset;"},
    };
    for (const auto& [messages, expected] : cases) {
        // New for each case, along with receiver and decoder, so that no remembered bank carries
        // over.
        Transcript transcript;
        AbstractMusicEventReceiver receiver;
        receiver.channelReceivers[0] = &transcript;
        receiver.systemReceiver = &transcript;
        MidiDecoder decoder(&receiver);
        for (const MidiEvent& message : messages)
            decoder.receive(message);
        EXPECT_EQ(transcript.text.str(), expected);
    }
}

TEST(MidiDecoder, ReceiverOnOneChannelHearsOnlyThatOne) {
    ToyProcessor processor;
    Transcript transcript;
    DefaultEventReceiver receiver(processor);
    auto channelReceiver = std::make_unique<AbstractChannelEventReceiver>();
    channelReceiver->addListener(transcript);
    receiver.setChannelReceiver(std::move(channelReceiver));
    // Counted from 1: status 0xBF has 15 in its low four bits and is channel 16, while 0x90 is
    // channel 1.
    receiver.channel = 16;

    MidiDecoder decoder(&receiver);
    decoder.receive({0x90, 60, 127});
    decoder.receive({0xBF, 1, 127});
    EXPECT_EQ(transcript.text.str(), "cc 1 127;wheel 1;");
}

TEST(ControllerMapping, ParameterHasOneControllerAndEachOperationFiresOnce) {
    ControllerMapping map;
    const ChangeCounter counter(map);
    // Nothing changes here: the map is still empty, and 128 and -5 lie outside the controllers 0
    // to 127.
    map.clearAll();
    map.assign(128, 10);
    map.setEntry(-5, 10);
    EXPECT_EQ(counter.changes, 0);

    map.assign(64, 10);
    // Moves parameter 10 from 64 to 65, two entries but one notification. The repeat below changes
    // nothing.
    map.assign(65, 10);
    map.assign(65, 10);
    EXPECT_EQ(map.getEntry(64), -1);
    EXPECT_EQ(map.findController(10), 65);
    EXPECT_EQ(counter.changes, 2);

    map.assign(-1, 10);
    EXPECT_EQ(map.getEntry(65), -1);
    map.assign(1, 1);
    map.assign(2, 2);
    map.assign(2, -1);
    EXPECT_EQ(map.findController(2), -1);
    map.assign(3, 3);
    map.clearAll();
    EXPECT_EQ(map.findController(1), -1);
    // Six more than the 2 above: five assignments, two of which remove something, and one clearAll
    // for the two entries left.
    EXPECT_EQ(counter.changes, 8);
}

TEST(ControllerMapping, TakesOnlyAWholeBlockOfAnyVersion) {
    ControllerMapping source;
    source.assign(1, 0x0203);
    std::string block = bytesOf([&](auto& writer) { source.write(writer); });
    // 8 bytes of tag and version, then 128 entries of 4 bytes: 8 + 512 = 520.
    ASSERT_EQ(block.size(), 520U);
    // Entry 0 is -1, four bytes of 0xFF, and entry 1 is 0x0203 with its low byte first. The length
    // is given because the text contains zero bytes.
    EXPECT_EQ(block.substr(0, 16), std::string("OVCM\1\0\0\0\xFF\xFF\xFF\xFF\3\2\0\0", 16));

    ControllerMapping map;
    const ChangeCounter counter(map);
    const auto read = [&](const std::string& bytes) { return readFrom(bytes, [&](auto& in) { return map.read(in); }); };
    for (std::size_t length = 0; length < block.size(); ++length)
        EXPECT_FALSE(read(block.substr(0, length))) << length;
    EXPECT_FALSE(read("X" + block.substr(1)));
    EXPECT_EQ(counter.changes, 0);

    // The low byte of the version, which read accepts whatever it says.
    block[4] = 7;
    EXPECT_TRUE(read(block));
    EXPECT_EQ(map.getEntry(1), 0x0203);
    EXPECT_EQ(counter.changes, 1);
}

} // namespace
