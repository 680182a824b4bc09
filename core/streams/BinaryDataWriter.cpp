/*
 * Writes binary values as their bytes in memory, in the layout that `BinaryDataReader` reads back.
 * The write calls report nothing: a failed stream ignores further writes, so the result of `flush`
 * or `close` speaks for everything before it.
 */
#include "core/streams/BinaryDataWriter.h"

#include "core/platform/Files.h"

#include <fstream>

void BinaryDataWriter::writeByte(std::uint8_t value) {
    writeBytes(std::as_bytes(std::span(&value, 1)));
}

void BinaryDataWriter::writeInt(std::int32_t value) {
    writeBytes(std::as_bytes(std::span(&value, 1)));
}

void BinaryDataWriter::writeFloat(float value) {
    writeBytes(std::as_bytes(std::span(&value, 1)));
}

void BinaryDataWriter::writeFloats(std::span<const float> values) {
    writeBytes(std::as_bytes(values));
}

void BinaryDataWriter::writeBytes(std::span<const std::byte> bytes) {
    if (!bytes.empty())
        stream_.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

void BinaryDataWriter::writeTag(std::string_view tag, std::uint32_t chunkLength) {
    char characters[4] = {};
    // A shorter tag is padded with zero bytes and a longer one is cut: "ab" is written as a, b, 0,
    // 0.
    tag.copy(characters, sizeof characters);
    writeBytes(std::as_bytes(std::span(characters)));
    writeInt(static_cast<std::int32_t>(chunkLength));
}

void BinaryDataWriter::writeString(std::string_view text) {
    writeInt(static_cast<std::int32_t>(text.size()));
    writeBytes(std::as_bytes(std::span(text)));
}

bool BinaryDataWriter::flush() {
    return !stream_.flush().fail();
}

std::unique_ptr<std::fstream> openFileForWriting(const std::string& path) {
    // Opening with `in` keeps an existing file's contents, so old bytes beyond the last one
    // written remain. It cannot create a file, which is why a missing one gets `trunc`.
    const auto keepOrCreate = fileExists(path) ? std::ios::in : std::ios::trunc;
    return openFileStream(path, std::ios::out | std::ios::binary | keepOrCreate);
}

BinaryFileWriter::BinaryFileWriter(const std::string& path) : BinaryFileWriter(openFileForWriting(path)) {}

// The base takes its reference before the pointer moves into `file`; the move leaves the stream
// itself in place.
BinaryFileWriter::BinaryFileWriter(std::unique_ptr<std::fstream> opened)
    : BinaryDataWriter(*opened), file(std::move(opened)) {}

BinaryFileWriter::~BinaryFileWriter() = default;

bool BinaryFileWriter::close() {
    // Closing a file that is not open would set the fail bit, so a second call skips it and
    // repeats the first result.
    if (file->is_open())
        file->close();
    return !file->fail();
}
