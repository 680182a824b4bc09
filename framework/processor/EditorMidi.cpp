/*
 * Passes MIDI events through a byte stream: the writer drains the queue, the reader rebuilds
 * events until a byte other than 1.
 */
#include "framework/processor/EditorMidi.h"

#include "core/queue/LockFreeQueue.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"

namespace {

constexpr std::uint8_t eventFollows = 1;
constexpr std::uint8_t noMoreEvents = 0;

} // namespace

void writeEditorMidi(LockFreeQueue& events, BinaryDataWriter& writer) {
    for (MidiEvent event; events.pop(event);) {
        for (const std::uint8_t byte : {eventFollows, event.status, event.key, event.value})
            writer.writeByte(byte);
    }
    writer.writeByte(noMoreEvents);
}

std::vector<MidiEvent> readEditorMidi(BinaryDataReader& reader) {
    std::vector<MidiEvent> events;
    while (reader.readByte() == eventFollows) {
        // Braces guarantee left-to-right evaluation, so the reads follow the order of writing.
        const MidiEvent event{reader.readByte(), reader.readByte(), reader.readByte()};
        // A stream that fails partway through an event leaves that event out.
        if (reader.good())
            events.push_back(event);
    }
    return events;
}
