/*
 * Reads binary values from a stream, either borrowed or owned, by copying bytes straight into
 * them. The typed reads all pass through `readBytes`, which turns a short read into zeros and
 * leaves the stream failed. That failure sticks, so later reads give zeros too and one check of
 * `good` at the end covers them all.
 */
#include "core/streams/BinaryDataReader.h"

#include "core/platform/Files.h"
#include "core/resources/Resources.h"

#include <algorithm>
#include <bit>
#include <fstream>

static_assert(std::endian::native == std::endian::little, "Values are read and written in the machine's byte order");

BinaryDataReader::BinaryDataReader(std::istream& stream) : stream_(stream) {}

// `ownedStream` is declared before `stream_` and so is set first; swapping the two members would
// bind the reference through an unset pointer.
BinaryDataReader::BinaryDataReader(std::unique_ptr<std::istream> owned)
    : ownedStream(std::move(owned)), stream_(*ownedStream) {}

BinaryDataReader::~BinaryDataReader() = default;

template <typename T>
T BinaryDataReader::readValue() {
    T value{};
    readBytes(std::as_writable_bytes(std::span(&value, 1)));
    return value;
}

std::uint8_t BinaryDataReader::readByte() {
    return readValue<std::uint8_t>();
}

std::int32_t BinaryDataReader::readInt() {
    return readValue<std::int32_t>();
}

float BinaryDataReader::readFloat() {
    return readValue<float>();
}

bool BinaryDataReader::readFloats(std::span<float> values) {
    return readBytes(std::as_writable_bytes(values));
}

bool BinaryDataReader::readBytes(std::span<std::byte> bytes) {
    // A short read clears the whole span, even the bytes that did arrive, so no half-read value
    // gets out.
    if (!bytes.empty() && !stream_.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
        std::ranges::fill(bytes, std::byte{0});
    return good();
}

std::string BinaryDataReader::readTag() {
    std::string tag(4, '\0');
    readBytes(std::as_writable_bytes(std::span(tag)));
    chunkLength_ = readValue<std::uint32_t>();
    return good() ? tag : std::string();
}

std::string BinaryDataReader::readString() {
    const std::int32_t length = readInt();
    // A zero or negative length is an empty text and does not fail the stream.
    if (length < 1)
        return {};
    // Checked before the text is allocated, so a damaged length cannot ask for up to 2 GB.
    if (static_cast<std::size_t>(length) > bytesLeft()) {
        fail();
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    return readBytes(std::as_writable_bytes(std::span(text))) ? text : std::string();
}

bool BinaryDataReader::skip(std::size_t numBytes) {
    // Checked first because a seek past the end of a file can succeed and would hide the damage
    // until the next read.
    if (numBytes > bytesLeft())
        fail();
    else if (numBytes > 0)
        stream_.seekg(static_cast<std::streamoff>(numBytes), std::ios::cur);
    return good();
}

std::size_t BinaryDataReader::bytesLeft() {
    if (!good())
        return 0;
    std::streambuf& buffer = *stream_.rdbuf();
    // Asking the buffer rather than the stream leaves the stream's state flags alone. A negative
    // position means that it cannot seek.
    const std::streamoff here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0)
        return 0;
    const std::streamoff end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    // Back to where reading stood, since finding the end moved the position.
    buffer.pubseekpos(here, std::ios::in);
    return end > here ? static_cast<std::size_t>(end - here) : 0;
}

bool BinaryDataReader::good() const {
    return !stream_.fail();
}

void BinaryDataReader::fail() {
    stream_.setstate(std::ios::failbit);
}

BinaryFileReader::BinaryFileReader(const std::string& path)
    : BinaryDataReader(openFileStream(path, std::ios::in | std::ios::binary)) {}

BinaryResourceReader::BinaryResourceReader(const std::string& name) : BinaryDataReader(loadResource(name)) {}
