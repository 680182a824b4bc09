#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>

/// Writes what `BinaryDataReader` reads. Nothing throws; a write has succeeded once `flush` says so.
class BinaryDataWriter {
public:
    explicit BinaryDataWriter(std::ostream& stream) : stream_(stream) {}
    virtual ~BinaryDataWriter() = default;

    void writeByte(std::uint8_t value);
    void writeInt(std::int32_t value);
    void writeFloat(float value);
    void writeFloats(std::span<const float> values);
    void writeBytes(std::span<const std::byte> bytes);

    /// Writes four characters and a 32-bit number: a length or a version.
    void writeTag(std::string_view tag, std::uint32_t chunkLength);
    void writeString(std::string_view text);

    /// True when everything written so far has left the stream's buffer.
    [[nodiscard]] bool flush();

    std::ostream& stream() { return stream_; }

private:
    std::ostream& stream_;
};

/// Opens an existing file at its start without truncating it, or creates a new one. Bytes that are not
/// overwritten stay, which lets a single value be replaced in place.
std::unique_ptr<std::fstream> openFileForWriting(const std::string& path);

/// Writes a file opened by `openFileForWriting`.
class BinaryFileWriter final : public BinaryDataWriter {
public:
    explicit BinaryFileWriter(const std::string& path);
    ~BinaryFileWriter() override;

    /// True when the file was opened and everything written has reached it.
    [[nodiscard]] bool close();

private:
    explicit BinaryFileWriter(std::unique_ptr<std::fstream> opened);

    std::unique_ptr<std::fstream> file;
};
