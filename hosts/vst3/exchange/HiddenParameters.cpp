/*
 * Carries event codes and change counters as 16-bit words, each stored as a fraction of 65536, and
 * turns host values from 0 to 1 into three-byte MIDI events. Both counters build on the value
 * before, so a caller must pass in the last one it sent.
 */
#include "hosts/vst3/exchange/HiddenParameters.h"

#include "core/math/Rounding.h"

#include <algorithm>

namespace {

constexpr int wordRange = 0x10000;
constexpr int codeMask = 0xFF;
constexpr int eventCountStep = 0x100;

constexpr int dataBits = 7;
constexpr int dataMask = (1 << dataBits) - 1;
constexpr int largestFineValue = (1 << 2 * dataBits) - 1;

int toWord(float value) {
    return roundToInt(value * wordRange);
}

float fromWord(int word) {
    return static_cast<float>(word % wordRange) / wordRange;
}

MidiEvent makeEvent(MidiKind kind, int first, int second) {
    return {static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

} // namespace

MidiEvent toMidiEvent(HiddenParameter parameter, float value) {
    // A value of 1 gives 16383, which splits into 127 and 127. The clamp keeps values outside 0 to
    // 1 from spilling past seven bits.
    const int fine = std::clamp(truncateToInt(value * largestFineValue), 0, largestFineValue);
    const int coarse = fine >> dataBits;
    if (parameter == HiddenParameter::pitchBend)
        return makeEvent(MidiKind::pitchBend, fine & dataMask, coarse);
    if (parameter == HiddenParameter::channelPressure)
        return makeEvent(MidiKind::channelPressure, coarse, 0);
    const int controller = static_cast<int>(parameter) - static_cast<int>(HiddenParameter::firstController);
    return makeEvent(MidiKind::controlChange, controller, coarse);
}

// From 0, code 254 gives the word 256 + 255 = 511. A higher code would carry into the count.
float encodeProcessorEvent(float previous, int code) {
    return fromWord((toWord(previous) & ~codeMask) + eventCountStep + code + 1);
}

// The word 511 has the low byte 255, hence code 254. A value of 0 gives -1, which stands for no
// event.
int decodeProcessorEvent(float value) {
    return (toWord(value) & codeMask) - 1;
}

float nextStateMark(float previous) {
    return fromWord(toWord(previous) + 1);
}
