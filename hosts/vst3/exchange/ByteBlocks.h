#pragma once

// States and messages travel as blocks of bytes, held in strings.

#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"

#include <sstream>
#include <string>
#include <string_view>

/// Reads a copy of a block.
class BlockReader final : public BinaryDataReader {
public:
    explicit BlockReader(std::string_view bytes)
        : BinaryDataReader(std::make_unique<std::istringstream>(std::string(bytes))) {}
};

/// What `write(BinaryDataWriter&)` writes.
template <typename Write>
std::string writeBlock(Write write) {
    std::ostringstream stream;
    BinaryDataWriter writer(stream);
    write(writer);
    return std::move(stream).str();
}
