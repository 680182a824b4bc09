/*
 * Writes and reads the two blocks that a host keeps, one for the component and one for the
 * controller. Each starts with a four-letter tag and a version, which decides what fields the
 * reader looks for. The component's block is read into a fresh state and returned only if the
 * whole read went well, whereas the controller's is read straight into the caller's state.
 */
#include "hosts/vst3/exchange/StateBlocks.h"

#include "framework/parameters/ParameterList.h"
#include "hosts/vst3/exchange/ByteBlocks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view processorTag = "Orve";
constexpr std::uint32_t versionWithoutBypass = 1;
constexpr std::uint32_t processorVersion = 2;
constexpr std::int32_t numTailWords = 1;
/// The count of its words, and the flags.
constexpr std::size_t tailSize = (1 + numTailWords) * sizeof(std::int32_t);

constexpr std::string_view controllerTag = "OVed";
constexpr std::int32_t versionWithoutModified = 0;
constexpr std::int32_t controllerVersion = 1;

std::vector<float> readCountedFloats(BinaryDataReader& reader) {
    // As an unsigned number, a negative count becomes a huge one and fails the test below, which
    // comes before any memory is set aside. With 10 bytes left, a count of 2 passes and 3 does
    // not.
    const auto count = static_cast<std::uint32_t>(reader.readInt());
    if (count > reader.bytesLeft() / sizeof(float)) {
        reader.fail();
        return {};
    }
    std::vector<float> values(count);
    reader.readFloats(values);
    return values;
}

} // namespace

void ProcessorState::applyTo(const ParameterList& parameters) const {
    std::size_t position = 0;
    for (AbstractPluginParameter* parameter : parameters) {
        // A NaN counts as not stored. Two values for three parameters leave the third at its
        // default.
        const bool isStored = position < values.size() && !std::isnan(values[position]);
        parameter->setValue(isStored ? values[position] : parameter->getDefault(), ChangeFlags::fromHost);
        ++position;
    }
}

std::string writeProcessorState(const ProcessorState& state) {
    return writeBlock([&](BinaryDataWriter& writer) {
        writer.writeTag(processorTag, processorVersion);
        writer.writeString(state.presetName);
        writer.writeFloat(state.hostBypass);
        writer.writeInt(static_cast<std::int32_t>(state.values.size()));
        writer.writeFloats(state.values);
        writer.writeInt(numTailWords);
        writer.writeInt(static_cast<std::int32_t>(state.flags));
    });
}

std::optional<ProcessorState> readProcessorState(std::string_view bytes) {
    BlockReader reader(bytes);
    if (reader.readTag() != processorTag)
        return std::nullopt;
    // The version sits where a chunk would have its length, as `writeTag` put it there.
    const std::uint32_t version = reader.chunkLength();
    if (version != versionWithoutBypass && version != processorVersion)
        return std::nullopt;

    ProcessorState state;
    state.presetName = reader.readString();
    // Version 1 has no such field, so reading one would eat the count of the values. NaN and
    // negative numbers fail the comparison and leave the bypass at 0.
    if (const float bypass = version == versionWithoutBypass ? 0.0f : reader.readFloat(); bypass > 0.0f)
        state.hostBypass = std::min(bypass, 1.0f);
    state.values = readCountedFloats(reader);
    // The tail may be missing, or cut; bytes too few to hold it are strays.
    if (reader.bytesLeft() >= tailSize && reader.readInt() != 0)
        state.flags = static_cast<std::uint32_t>(reader.readInt());

    if (!reader.good())
        return std::nullopt;
    return state;
}

std::string writeControllerState(const ControllerState& state) {
    return writeBlock([&](BinaryDataWriter& writer) {
        writer.writeTag(controllerTag, static_cast<std::uint32_t>(controllerVersion));
        writer.writeFloat(state.contentScale);
        // An unknown state is written as 0, so it comes back as false and no longer as unknown.
        writer.writeInt(state.presetModified.value_or(false) ? 1 : 0);
    });
}

bool readControllerState(std::string_view bytes, ControllerState& state) {
    if (!bytes.starts_with(controllerTag))
        return false;

    BlockReader reader(bytes.substr(controllerTag.size()));
    const std::int32_t version = reader.readInt();
    // Versions above 1 are read as version 1, while `readProcessorState` refuses those that it
    // does not know.
    if (version >= versionWithoutModified) {
        const float scale = reader.readFloat();
        state.contentScale = std::isfinite(scale) && scale > 0.0f ? scale : ControllerState::noScale;
    }
    if (version > versionWithoutModified && reader.bytesLeft() >= sizeof(std::int32_t))
        state.presetModified = reader.readInt() != 0;
    return true;
}
