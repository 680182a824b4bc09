#pragma once

#include "framework/midi/AbstractMusicEventReceiver.h"
#include "framework/midi/MidiMessageReceiver.h"

#include <array>

/// Splits MIDI messages by kind, and hands each to the receiver for any channel and then to that of its own.
///
/// Bank selection and all-notes-off are handled here and never arrive as controller changes. It allocates nothing.
class MidiDecoder final : public MidiMessageReceiver {
public:
    /// Without a receiver, messages are ignored.
    explicit MidiDecoder(AbstractMusicEventReceiver* receiver) : receiver(receiver) {}

    void receive(const MidiEvent& message) override;

private:
    struct ChannelState {
        int bank = 0; ///< 14 bits.
    };

    void dispatch(const MidiEvent& message, int entry);
    static void decodeController(int controller, int value, ChannelState& state, AbstractChannelEventReceiver& target);

    std::array<ChannelState, AbstractMusicEventReceiver::numEntries> channels;
    AbstractMusicEventReceiver* receiver;
};
