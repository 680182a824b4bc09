/*
 * Turns settings and display data into message payloads and back, with one writer and one reader
 * for each format. The two must handle the same fields in the same order, since nothing in a block
 * names them.
 */
#include "hosts/vst3/exchange/Messages.h"

#include "framework/model/GenericPlugin.h"
#include "framework/processor/GenericPluginProcessor.h"
#include "hosts/vst3/exchange/ByteBlocks.h"

std::string writeDefaultParameterState(const ParameterList& parameters) {
    return writeBlock([&](BinaryDataWriter& writer) { writer.writeFloats(parameters.getValues()); });
}

bool readDefaultParameterState(std::string_view bytes, const ParameterList& parameters) {
    // The values go to a list of the full parameter count first, so a block that fails to fill it
    // is turned down before any parameter is touched.
    std::vector<float> values(static_cast<std::size_t>(parameters.size()));
    if (!BlockReader(bytes).readFloats(values))
        return false;
    parameters.setValues(values, ChangeFlags::fromHost);
    return true;
}

std::string writeControllerMapping(const ControllerMapping& map) {
    return writeBlock([&](BinaryDataWriter& writer) { map.write(writer); });
}

void readControllerMapping(std::string_view bytes, ControllerMapping& map) {
    BlockReader reader(bytes);
    // The result is dropped, so the caller does not learn whether the mapping was taken.
    static_cast<void>(map.read(reader));
}

std::string writeRealTimeRequest(GenericPlugin& plugin) {
    return writeBlock([&](BinaryDataWriter& writer) { plugin.writeLevelResetRequests(writer); });
}

void readRealTimeRequest(std::string_view bytes, GenericPluginProcessor& processor) {
    BlockReader reader(bytes);
    processor.readLevelResetRequests(reader);
}

std::string writeRealTimeData(GenericPluginProcessor& processor) {
    return writeBlock([&](BinaryDataWriter& writer) {
        writer.writeInt(processor.getNumChannels());
        processor.writeDisplayData(writer);
    });
}

void readRealTimeData(std::string_view bytes, GenericPlugin& plugin) {
    BlockReader reader(bytes);
    // Reading the count also moves the reader on to the display data. A block made for 2 channels
    // never reaches a plug-in that has 1.
    if (reader.readInt() == plugin.getNumChannels())
        plugin.handleProcessorData(reader);
}
