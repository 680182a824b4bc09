#pragma once

#include <cstdint>

/// The high four bits of a status byte.
enum class MidiKind : std::uint8_t {
    noteOff = 0x80,
    noteOn = 0x90,
    polyPressure = 0xA0,
    controlChange = 0xB0,
    programChange = 0xC0,
    channelPressure = 0xD0,
    pitchBend = 0xE0,
    system = 0xF0
};

/// One three-byte MIDI message and its place in the host's block. Eight bytes, so it fits a `LockFreeQueue`.
struct MidiEvent {
    constexpr MidiEvent() = default;
    constexpr MidiEvent(std::uint8_t status, std::uint8_t key, std::uint8_t value, std::int32_t offset = 0)
        : status(status), key(key), value(value), offset(offset) {}

    /// None of the named kinds when `status` is a data byte.
    constexpr MidiKind kind() const { return static_cast<MidiKind>(status & 0xF0); }
    /// 1 to 16.
    constexpr int channel() const { return (status & 0x0F) + 1; }

    bool operator==(const MidiEvent&) const = default;

    std::uint8_t status = 0;
    std::uint8_t key = 0;   ///< The first data byte: a note or a controller number.
    std::uint8_t value = 0; ///< The second data byte.
    std::uint8_t spare = 0;
    std::int32_t offset = 0; ///< Frames from the start of the block.
};

static_assert(sizeof(MidiEvent) == 8);
