/*
 * Pins down the stored bytes of the processor's and the controller's state, the MIDI events that
 * hidden parameters stand for, and the codes packed into a parameter value. The expected bytes are
 * literals, so a change made to a writer and its reader alike still fails here. The processor
 * tests share one reference block, which they compare whole, cut short, lengthen and damage.
 */
#include "hosts/vst3/exchange/HiddenParameters.h"
#include "hosts/vst3/exchange/StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::string_literals;

namespace {

// The count 2, then 0x3F000000 and 0xC0000000 in little-endian order, which are 0.5f and -2.0f.
// The s suffix keeps the zero bytes, the first of which would end a plain C string.
const std::string valuesPart = "\2\0\0\0"
                               "\0\0\0\x3F"
                               "\0\0\0\xC0"s;
const std::string blockWithoutTail = "Orve\2\0\0\0"
                                     "\4\0\0\0Kick"
                                     "\0\0\x80\x3F"s +
                                     valuesPart;
const std::string block = blockWithoutTail + "\1\0\0\0\5\0\0\0"s;

TEST(Vst3Formats, TheProcessorStateHasItsStoredLayout) {
    const ProcessorState state{"Kick", 1.0f, {0.5f, -2.0f}, 5};
    EXPECT_EQ(writeProcessorState(state), block);
    EXPECT_EQ(readProcessorState(block), state);
    // Version 1 has four bytes between the version and the value count, where version 2 needs
    // eight even for an empty name.
    EXPECT_EQ(readProcessorState("Orve\1\0\0\0\0\0\0\0"s + valuesPart), (ProcessorState{"", 0.0f, {0.5f, -2.0f}, 0}));
}

TEST(Vst3Formats, AProcessorStateMayLackItsTailOrEndInStrayBytes) {
    for (std::size_t length = 0; length < block.size(); ++length) {
        const std::optional<ProcessorState> state = readProcessorState(block.substr(0, length));
        // The tail is the last 8 of 40 bytes: cuts to 32 through 39 bytes are read with flags 0,
        // shorter ones are refused.
        ASSERT_EQ(state.has_value(), length >= blockWithoutTail.size()) << length;
        if (state) {
            EXPECT_EQ(std::pair(state->values, state->flags), std::pair(std::vector{0.5f, -2.0f}, 0u)) << length;
        }
    }
    EXPECT_EQ(readProcessorState(block + "\7\7\7"), readProcessorState(block));

    // The tag, the version, and the top bytes of the two lengths.
    for (const std::size_t position : {0, 4, 11, 23}) {
        std::string damaged = block;
        // At position 11, for example, the name's length grows from 4 to 0xFF000004, far more than
        // the bytes that follow.
        damaged[position] = '\xFF';
        EXPECT_FALSE(readProcessorState(damaged)) << position;
    }
}

TEST(Vst3Formats, OnlyAUsableScaleIsRestoredAndOnlyAStoredModifiedFlag) {
    struct Case {
        std::string bytes;
        bool accepted;
        float scale;
        std::optional<bool> modified;
    };
    EXPECT_EQ(writeControllerState({1.5f, true}), "OVed\1\0\0\0\0\0\xC0\x3F\1\0\0\0"s);
    for (const auto& [bytes, accepted, scale, modified] :
         {Case{"OVed\0\0\0\0\0\0\xC0\x3F"s, true, 1.5f, std::nullopt},
          {"OVed\0\0\0\0\0\0\xC0\x3F\1\0\0\0"s, true, 1.5f, std::nullopt},
          {writeControllerState({1.5f, false}), true, 1.5f, false},
          {writeControllerState({1.5f, true}), true, 1.5f, true},
          {"OVed\1\0\0\0\0\0\xC0\x3F"s, true, 1.5f, std::nullopt},
          {writeControllerState({INFINITY}), true, 0.0f, false},
          {writeControllerState({-1.0f}), true, 0.0f, false},
          {"OVed\0\0\0\0"s, true, 0.0f, std::nullopt},
          {"OVed\xFF\xFF\xFF\xFF\0\0\xC0\x3F"s, true, 2.0f, std::nullopt},
          {block, false, 2.0f, std::nullopt}}) {
        // No case stores 2.0f, so finding it afterwards means that the scale was left alone, while
        // 0.0f means that it was reset.
        ControllerState state{2.0f};
        EXPECT_EQ(readControllerState(bytes, state), accepted);
        EXPECT_EQ(std::pair(state.contentScale, state.presetModified), std::pair(scale, modified));
    }
}

TEST(Vst3Formats, HiddenValuesStandForMidi) {
    // 0.5 * 16383 is cut to 8191, which is 63 * 128 + 127, and the low seven bits come first.
    EXPECT_EQ(toMidiEvent(HiddenParameter::pitchBend, 0.5f), MidiEvent(0xE0, 127, 63));
    EXPECT_EQ(toMidiEvent(HiddenParameter::channelPressure, 0.25f), MidiEvent(0xD0, 31, 0));
    // Controller ids begin at 0x40000006, so this one is number 127 and the id after it has none.
    EXPECT_EQ(toMidiEvent(*findHiddenParameter(0x40000085), 1.0f), MidiEvent(0xB0, 127, 127));
    EXPECT_FALSE(findHiddenParameter(0x40000086));
}

TEST(Vst3Formats, RepeatedProcessorEventsDifferAndKeepTheirCode) {
    for (const int code : {-1, 7, 127}) {
        float value = 0.0f;
        for (int count = 0; count < 300; ++count) {
            const float next = encodeProcessorEvent(value, code);
            ASSERT_TRUE(next != value && next < 1.0f);
            ASSERT_EQ(decodeProcessorEvent(next), code);
            value = next;
        }
    }
}

} // namespace
