#pragma once

// The parameters behind the product's own. VST 3 has no other road for MIDI controllers and the host's bypass switch,
// and none on which the audio thread may talk to the controller.

#include "framework/midi/MidiEvent.h"

#include <cstdint>
#include <optional>

enum class HiddenParameter {
    hostBypass,
    processorEvent, ///< From the processor: see `encodeProcessorEvent`.
    stateMark,      ///< Any change tells the processor that a preset was loaded.
    gainReduction,  ///< From the processor, as a share of `fullGainReductionDb`.
    pitchBend,
    channelPressure,
    firstController ///< MIDI controller 0. The other 127 follow.
};

inline constexpr int numMidiControllers = 128;
inline constexpr int numHiddenParameters = static_cast<int>(HiddenParameter::firstController) + numMidiControllers;
inline constexpr std::uint32_t firstHiddenId = 0x40000000;
inline constexpr float fullGainReductionDb = 180.0f;

constexpr std::uint32_t idOf(HiddenParameter parameter) {
    return firstHiddenId + static_cast<std::uint32_t>(parameter);
}

constexpr std::optional<HiddenParameter> findHiddenParameter(std::uint32_t id) {
    if (id < firstHiddenId || id >= firstHiddenId + numHiddenParameters)
        return std::nullopt;
    return static_cast<HiddenParameter>(id - firstHiddenId);
}

/// The message, on channel 1, that a value of `pitchBend` or a later parameter stands for.
MidiEvent toMidiEvent(HiddenParameter parameter, float value);

/// As the code of a processor event: no MIDI came, but the graph plays another latency.
inline constexpr int latencyChangedEvent = 254;

/// A 16-bit word as a fraction. The low byte is `code` + 1. The high byte counts on from `previous`, since a host
/// passes on only what has changed.
float encodeProcessorEvent(float previous, int code);
int decodeProcessorEvent(float value);

/// Counts on by one in 65536, and wraps.
float nextStateMark(float previous);
