#pragma once

// What a VST 3 host stores in its project for each half of the plug-in. All numbers are little-endian.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ParameterList;

/// The component's block, which the controller reads too:
///
///     "Orve", version 2, preset name, host bypass (not in version 1), count and values, [count 1, flags]
struct ProcessorState {
    /// Set in every block that the component writes, and carried on from a block that it reads. An instance keeps the
    /// rate that the host set up whether a block has it or not.
    static constexpr std::uint32_t monoKeepsSampleRate = 1;

    std::string presetName;
    float hostBypass = 0.0f;   ///< From 0 to 1.
    std::vector<float> values; ///< In the parameters' own units. There may be more or fewer than parameters.
    std::uint32_t flags = 0;

    /// Sets every parameter on the host's behalf. Those without a value get their default.
    void applyTo(const ParameterList& parameters) const;

    bool operator==(const ProcessorState&) const = default;
};

std::string writeProcessorState(const ProcessorState& state);
/// Nothing for a foreign or newer block, or one cut before the end of its values. A cut tail reads as flags 0.
std::optional<ProcessorState> readProcessorState(std::string_view bytes);

/// The controller's block: "OVed", version 1, the editor's content scale, whether the preset was modified.
struct ControllerState {
    static constexpr float noScale = 0.0f;

    float contentScale = noScale;
    /// Since it was loaded or saved. Blocks of version 0 do not tell.
    std::optional<bool> presetModified = std::nullopt;
};

std::string writeControllerState(const ControllerState& state);
/// False for a foreign block. That, or a negative version, leaves `state` alone; what the block does not hold stays
/// too.
[[nodiscard]] bool readControllerState(std::string_view bytes, ControllerState& state);
