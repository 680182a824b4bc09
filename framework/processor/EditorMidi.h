#pragma once

#include "framework/midi/MidiEvent.h"

#include <vector>

class BinaryDataReader;
class BinaryDataWriter;
class LockFreeQueue;

// The last piece of the display data: for each event a byte 1 and its three message bytes, then a byte 0.

/// Empties the queue.
void writeEditorMidi(LockFreeQueue& events, BinaryDataWriter& writer);

/// The events that are there in full.
std::vector<MidiEvent> readEditorMidi(BinaryDataReader& reader);
