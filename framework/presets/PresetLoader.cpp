/*
 * Validates and reads a block completely before it opens the change bracket, so a refused block
 * leaves the target's parameters alone.
 */
#include "framework/presets/PresetLoader.h"

#include "core/streams/BinaryDataReader.h"
#include "framework/parameters/GenericParameterOwner.h"

#include <algorithm>
#include <vector>

bool readPresetData(PresetLoader& loader, BinaryDataReader& reader, int expectedVersion,
                    const std::string& expectedMagic) {
    const std::string tag = reader.readTag();
    const auto version = static_cast<int>(reader.chunkLength());
    if (!reader.good() || tag != (expectedMagic.empty() ? loader.getMagic(version) : expectedMagic))
        return false;
    if (expectedVersion == PresetLoader::anyVersion ? !loader.acceptVersion(version) : version != expectedVersion)
        return false;

    const int storedCount = reader.readInt();
    // Dividing the bytes left, instead of multiplying the count, cannot overflow, and it bounds
    // the count before memory is allocated.
    if (storedCount < 0 || static_cast<std::size_t>(storedCount) > reader.bytesLeft() / sizeof(float))
        return false;
    // Asked only now, because `acceptVersion` may change the answer. With 5 values stored and 8
    // expected, positions 0 to 4 are set and 5 to 7 get defaults.
    const int expectedCount = loader.expectedCount();
    std::vector<float> values(std::min(storedCount, expectedCount));
    if (!reader.readFloats(values))
        return false;

    const ParameterChangeBracket bracket(loader.getTarget());
    loader.prepare(version);
    for (int position = 0; position < expectedCount; ++position) {
        if (position < storedCount)
            loader.setValue(position, values[position]);
        else
            loader.setDefault(position);
    }
    loader.finish(version);
    return true;
}
