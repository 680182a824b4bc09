#pragma once

// What the controller and the component say to each other. They share no memory, and may run in different processes.

#include "framework/midi/MidiEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

class ControllerMapping;
class GenericPlugin;
class GenericPluginProcessor;
class ParameterList;

namespace messageId {

// From the controller. It sends the first four, in this order, when it is connected.
inline constexpr char defaultParameterState[] = "OV_Msg_DefaultParameterState"; ///< A float for each parameter.
inline constexpr char presetName[] = "OV_Msg_PresetName";                       ///< UTF-8, unterminated.
inline constexpr char controllerMapping[] = "OV_Msg_ControllerMapping";         ///< The "OVCM" block.
inline constexpr char processStateRequest[] = "OV_Msg_ProcessStateRequest";     ///< Asks for rate and channels.
inline constexpr char realTimeRequest[] = "OV_Msg_RealTimeRequest";             ///< The level-reset requests.
inline constexpr char latencyChange[] = "OV_Msg_LatencyChange";                 ///< In frames.
inline constexpr char midiMessage[] = "OV_Msg_MidiMessage";                     ///< Three bytes in an integer.

// From the component.
inline constexpr char sampleRate[] = "OV_Msg_SampleRate"; ///< In whole Hz.
inline constexpr char numChannels[] = "OV_Msg_NumChannels";
inline constexpr char realTimeData[] = "OV_Msg_RealTimeData"; ///< The channel count, then the display data.
inline constexpr char latencyApplied[] = "OV_Msg_LatencyApplied";

} // namespace messageId

// The payloads, each as its two ends. A reader takes any bytes.

std::string writeDefaultParameterState(const ParameterList& parameters);
/// False, and nothing changes, unless there is a value for every parameter.
[[nodiscard]] bool readDefaultParameterState(std::string_view bytes, const ParameterList& parameters);

std::string writeControllerMapping(const ControllerMapping& map);
/// A damaged block changes nothing.
void readControllerMapping(std::string_view bytes, ControllerMapping& map);

std::string writeRealTimeRequest(GenericPlugin& plugin);
void readRealTimeRequest(std::string_view bytes, GenericPluginProcessor& processor);

std::string writeRealTimeData(GenericPluginProcessor& processor);
/// Drops data that was made for another channel count.
void readRealTimeData(std::string_view bytes, GenericPlugin& plugin);

/// The offset is not carried.
constexpr std::int64_t packMidiMessage(const MidiEvent& event) {
    return event.status | event.key << 8 | event.value << 16;
}

constexpr MidiEvent unpackMidiMessage(std::int64_t packed) {
    return {static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
            static_cast<std::uint8_t>(packed >> 16)};
}
