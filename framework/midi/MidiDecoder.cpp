/*
 * Turns raw messages into calls on the channel receivers, with data bytes scaled to the ranges
 * that those expect. `receive` sorts out system messages and sends the rest through `dispatch`
 * twice, once for each table entry concerned. Bank numbers are remembered per entry, so the entry
 * for any channel follows the bank selections of all channels together.
 */
#include "framework/midi/MidiDecoder.h"

#include "framework/midi/AbstractChannelEventReceiver.h"

namespace {

constexpr std::uint8_t systemReset = 0xFF;

constexpr int bankHighController = 0;
constexpr int bankLowController = 32;
constexpr int allNotesOffController = 123;

constexpr int dataValues = 128;
constexpr float largestDataByte = 127.0f;
constexpr float largestBend = 16383.0f;

float toUnit(int dataByte) {
    return static_cast<float>(dataByte) / largestDataByte;
}

} // namespace

void MidiDecoder::receive(const MidiEvent& message) {
    if (!receiver)
        return;

    if (AbstractChannelEventReceiver* any = receiver->channelReceivers[AbstractMusicEventReceiver::anyChannel])
        any->rawMessage(message.status, message.key, message.value);

    if (message.kind() == MidiKind::system) {
        // Of the system messages, only the reset goes further than `rawMessage`.
        if (auto* system = receiver->systemReceiver.get(); system && message.status == systemReset)
            system->reset();
    } else if (message.kind() >= MidiKind::noteOff) {
        // A status that is a data byte never gets here: 0x45 has the kind 0x40, which is below
        // `noteOff`.
        dispatch(message, AbstractMusicEventReceiver::anyChannel);
        dispatch(message, message.channel());
    }
}

void MidiDecoder::dispatch(const MidiEvent& message, int entry) {
    AbstractChannelEventReceiver* target = receiver->channelReceivers[entry];
    if (!target)
        return;

    const int key = message.key;
    const int value = message.value;
    switch (message.kind()) {
    case MidiKind::noteOff:
        target->noteOff(key, toUnit(value));
        break;
    case MidiKind::noteOn:
        // In MIDI, a note-on with velocity 0 means note-off.
        if (value == 0)
            target->noteOff(key, 0.0f);
        else
            target->noteOn(key, toUnit(value));
        break;
    case MidiKind::polyPressure:
        target->polyPressure(key, toUnit(value));
        break;
    case MidiKind::controlChange:
        decodeController(key, value, channels[entry], *target);
        break;
    case MidiKind::programChange:
        // The program number is in the first data byte, as is the channel pressure below.
        target->programChange(channels[entry].bank, key);
        break;
    case MidiKind::channelPressure:
        target->channelPressure(toUnit(key));
        break;
    case MidiKind::pitchBend:
        // The second byte holds the high seven bits. Bytes 0 and 0 give -0.5, and 127 and 127 give
        // 16383 / 16383 - 0.5 = 0.5. The centre, key 0 and value 64, gives 8192 / 16383 - 0.5, a
        // hair above zero.
        target->pitchBend(static_cast<float>(value * dataValues + key) / largestBend - 0.5f);
        break;
    case MidiKind::system:
        break;
    }
}

void MidiDecoder::decodeController(int controller, int value, ChannelState& state,
                                   AbstractChannelEventReceiver& target) {
    switch (controller) {
    case bankHighController:
        // Each half replaces its own seven bits and keeps the others. From bank 5, a high value of
        // 2 gives 2 * 128 + 5 = 261, and a low value of 9 then gives 256 + 9 = 265.
        state.bank = value * dataValues + state.bank % dataValues;
        break;
    case bankLowController:
        state.bank = state.bank / dataValues * dataValues + value;
        break;
    case allNotesOffController:
        target.allNotesOff();
        break;
    default:
        target.controlChange(controller, value, toUnit(value));
    }
}
