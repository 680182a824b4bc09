#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

/// Reads the little-endian primitives of every binary format from a seekable stream.
///
/// Nothing throws. A short read gives 0 or an empty text and fails the stream for good, so a format reads all it
/// wants and asks `good` once.
class BinaryDataReader {
public:
    explicit BinaryDataReader(std::istream& stream);
    virtual ~BinaryDataReader();

    std::uint8_t readByte();
    std::int32_t readInt();
    float readFloat();
    bool readFloats(std::span<float> values);
    bool readBytes(std::span<std::byte> bytes);

    /// Reads four characters and the 32-bit number behind them, which `chunkLength` then gives.
    std::string readTag();
    std::uint32_t chunkLength() const { return chunkLength_; }

    /// Reads a 32-bit length and that many bytes. A length beyond the end allocates nothing and fails the stream.
    std::string readString();

    bool skip(std::size_t numBytes);

    /// 0 once the stream has failed.
    std::size_t bytesLeft();

    bool good() const;
    /// Marks the data as damaged.
    void fail();

    std::istream& stream() { return stream_; }

protected:
    explicit BinaryDataReader(std::unique_ptr<std::istream> owned);

private:
    template <typename T>
    T readValue();

    std::unique_ptr<std::istream> ownedStream;
    std::istream& stream_;
    std::uint32_t chunkLength_ = 0;
};

/// Reads a file. One that cannot be opened reads as a failed stream.
class BinaryFileReader final : public BinaryDataReader {
public:
    explicit BinaryFileReader(const std::string& path);
};

/// Reads a built-in resource. Throws `EResource` when there is none of that name.
class BinaryResourceReader final : public BinaryDataReader {
public:
    explicit BinaryResourceReader(const std::string& name);
};
