#pragma once

#include "framework/midi/MidiEvent.h"

/// Anything that takes MIDI messages.
class MidiMessageReceiver {
public:
    virtual ~MidiMessageReceiver() = default;

    /// The event's offset does not count here.
    virtual void receive(const MidiEvent& message) = 0;
};
