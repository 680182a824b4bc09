/*
 * Stores a parameter list as one preset block and loads it back. A write covers either the whole
 * list or just the parameters in a range of indices, in which case it patches a block that is
 * already there and steps over the other values.
 */
#include "framework/parameters/ParameterList.h"

#include "core/platform/Files.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "framework/presets/CollectionPresetLoader.h"
#include "framework/presets/PresetEntry.h"

#include <istream>

namespace {

/// True when the stream begins with a whole block of that kind which has a value for each parameter. Skipping over
/// values that are not there would leave zeros in their place.
bool holdsBlockOf(const ParameterList& list, int version, std::ostream& stream) {
    std::istream input(stream.rdbuf());
    // The input shares the writer's buffer, so the check reads what the stream already holds, from
    // its start.
    input.seekg(0);
    BinaryDataReader reader(input);
    return reader.readTag() == list.getPresetMagic() && static_cast<int>(reader.chunkLength()) == version &&
           reader.readInt() >= list.size() && reader.skip(list.size() * sizeof(float));
}

} // namespace

bool ParameterList::loadPresetFile(const PresetEntry& entry, int expectedVersion) {
    BinaryFileReader reader(entry.getPath());
    CollectionPresetLoader loader(*this);
    return readPresetData(loader, reader, expectedVersion);
}

bool ParameterList::writePresetData(BinaryDataWriter& writer, int version, int first, int count) const {
    if (first != wholeList) {
        if (!holdsBlockOf(*this, version, writer.stream()))
            return false;
        // The check may have moved the position of the shared buffer, and the block has to be
        // written over the old one.
        writer.stream().seekp(0);
    }

    writer.writeTag(magic, static_cast<std::uint32_t>(version));
    writer.writeInt(size());
    for (const AbstractPluginParameter* parameter : parameters) {
        const int index = parameter->getIndex();
        // The range refers to the parameters' own indices, not to list positions: `first` 10 and
        // `count` 3 select 10, 11 and 12. Subtracting avoids the overflow that `first + count`
        // could cause.
        if (first == wholeList || (index >= first && index - first < count))
            writer.writeFloat(parameter->getValue());
        else
            writer.stream().seekp(sizeof(float), std::ios::cur);
    }
    return writer.flush();
}

bool ParameterList::writePresetFile(const PresetEntry& entry, int version, int first, int count) const {
    // Without a file there are no old values to keep. This is tested before the writer opens the
    // path.
    if (!fileExists(entry.getPath()))
        first = wholeList;
    BinaryFileWriter writer(entry.getPath());
    return writePresetData(writer, version, first, count) && writer.close();
}
