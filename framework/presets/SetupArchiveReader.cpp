/*
 * Finds one top-level folder in an archive stream and unpacks it to disk by recursion. A list is
 * read whole before its entries are unpacked, because unpacking moves the one stream position that
 * all methods share. Each record therefore keeps the absolute offset of its content, and the
 * extracting methods seek there first. Failures travel up as false, while the entries beside a
 * failed one are still tried.
 */
#include "framework/presets/SetupArchiveReader.h"

#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/resources/Resources.h"
#include "core/text/Strings.h"
#include "framework/presets/SetupArchiveFormat.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

#define ZLIB_CONST
#include <zlib.h>

namespace {

/// No deflate stream grows by more than this, so a larger claim is refused before memory is set aside for it.
constexpr std::size_t largestInflationRatio = 1032;

/// The content of one zlib stream, if it has exactly `size` bytes.
std::optional<std::string> inflateExactly(const std::string& packed, std::size_t size) {
    // With one packed byte, a claim of 2063 passes (2063 / 1032 = 1), while 2064 gives 2 and is
    // refused.
    if (size / largestInflationRatio > packed.size())
        return std::nullopt;

    std::string content(size, '\0');
    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(content.data());
    stream.avail_out = static_cast<uInt>(size);
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // Both conditions are needed: content longer than `size` fills the buffer before the stream
    // ends, and shorter content ends with room left over.
    const bool whole = inflate(&stream, Z_SYNC_FLUSH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole ? std::optional(std::move(content)) : std::nullopt;
}

bool replaceFile(const std::string& path, const std::string& content) {
    const auto file = openFileStream(path, std::ios::out | std::ios::binary | std::ios::trunc);
    file->write(content.data(), std::ssize(content));
    // Closing flushes what is still buffered, so the check below also sees a write that fails only
    // then.
    file->close();
    return !file->fail();
}

} // namespace

SetupArchiveReader::SetupArchiveReader(std::istream& stream) : reader(stream), start(stream.tellg()) {}

bool SetupArchiveReader::extractSetupArchiveFolder(const std::string& folderName, const std::string& destination) {
    if (!readHeader())
        return false;
    // No record encloses the top-level list, so only the end of the stream bounds it.
    const auto records = readList(std::numeric_limits<std::streamoff>::max());
    if (!records)
        return false;

    const auto folder = std::ranges::find_if(*records, [&](const Record& record) {
        return record.kind == setupArchive::folderKind && compareNoCase(record.name, folderName) == 0;
    });
    return folder != records->end() && extractFolder(stripTrailingSeparator(destination), *folder);
}

bool SetupArchiveReader::readHeader() {
    seek(start);
    std::string header(setupArchive::headerSize, '\0');
    return reader.readBytes(std::as_writable_bytes(std::span(header))) && header.starts_with(setupArchive::magic);
}

std::optional<std::vector<SetupArchiveReader::Record>> SetupArchiveReader::readList(std::streamoff end) {
    std::vector<Record> records;
    while (true) {
        const std::size_t nameLength = reader.readByte();
        std::array<char, setupArchive::nameFieldSize> nameField{};
        reader.readBytes(std::as_writable_bytes(std::span(nameField)));
        const int size = reader.readInt();
        const int kind = reader.readInt();
        const std::streamoff content = tell();

        // This comes before the test for the empty name, so that a failed read cannot pass for the
        // end of the list. Content that overruns `end` is caught here too, at the record after it.
        if (!reader.good() || content > end)
            return std::nullopt;
        if (nameLength == 0)
            return records;
        // A negative size has to be refused before the cast, which would turn it into a huge skip.
        if (nameLength > nameField.size() || size < 0 || !reader.skip(static_cast<std::size_t>(size)))
            return std::nullopt;
        records.push_back({std::string(nameField.data(), nameLength), content, size, kind});
    }
}

bool SetupArchiveReader::extractFolder(const std::string& destination, const Record& folder) {
    seek(folder.content);
    const auto records = readList(folder.content + folder.size);
    // The list is checked first, so a damaged one leaves no new folder behind.
    if (!records || !createFolders(destination))
        return false;

    const auto extract = [&](const Record& record) {
        if (!setupArchive::isValidName(record.name))
            return false;
        const std::string path = joinPath(destination, record.name);
        return record.kind == setupArchive::folderKind ? extractFolder(path, record) : extractFile(path, record);
    };
    bool complete = true;
    for (const Record& record : *records)
        complete = extract(record) && complete;
    return complete;
}

bool SetupArchiveReader::extractFile(const std::string& path, const Record& file) {
    if (!overwrite && fileExists(path))
        return true;
    // An empty file is written without inflating anything; a negative kind is refused here, since
    // folders never reach this method.
    if (file.kind <= 0)
        return file.kind == 0 && replaceFile(path, {});

    seek(file.content);
    std::string packed(static_cast<std::size_t>(file.size), '\0');
    if (!reader.readBytes(std::as_writable_bytes(std::span(packed))))
        return false;
    const auto content = inflateExactly(packed, static_cast<std::size_t>(file.kind));
    return content && replaceFile(path, *content);
}

void SetupArchiveReader::seek(std::streamoff position) {
    // After a failed read, `seekg` would do nothing until the error flags are cleared, and one
    // damaged entry would spoil those after it.
    reader.stream().clear();
    reader.stream().seekg(position);
}

std::streamoff SetupArchiveReader::tell() {
    return reader.stream().tellg();
}

bool extractSetupDocument(const std::string& destination, const std::string& folderName, bool overwrite) {
    if (!resourceExists(setupArchive::resourceName))
        return false;
    const auto stream = loadResource(setupArchive::resourceName);
    SetupArchiveReader archive(*stream);
    archive.overwrite = overwrite;
    return archive.extractSetupArchiveFolder(folderName, destination);
}
