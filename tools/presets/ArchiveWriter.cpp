/*
 * Builds a tree of entries under `root` from slash-separated paths, then turns it into bytes in
 * one recursive pass. `add` finds or creates the nodes, and `packList` writes each folder's list
 * as the content of that folder's record. Files are compressed one by one during `build`, while
 * names and sizes stay uncompressed.
 */
#include "tools/presets/ArchiveWriter.h"

#include "framework/presets/SetupArchiveFormat.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace {

// Writes the low 32 bits, lowest byte first: 300 becomes the bytes 44, 1, 0, 0.
void appendInt(std::string& bytes, std::int64_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(value >> shift);
}

// The name must fit `nameFieldSize`, or the padding's subtraction would wrap. `add` checks names
// beforehand.
void appendRecord(std::string& bytes, const std::string& name, const std::string& content, std::int64_t kind) {
    bytes += static_cast<char>(name.size());
    bytes += name;
    bytes.append(setupArchive::nameFieldSize - name.size(), '\0');
    appendInt(bytes, std::ssize(content));
    appendInt(bytes, kind);
    bytes += content;
}

std::string deflated(const std::string& content) {
    const auto contentSize = static_cast<uLong>(content.size());
    uLongf packedSize = compressBound(contentSize);
    std::string packed(packedSize, '\0');
    // `packedSize` goes in as the buffer's capacity and comes back as the length used.
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(content.data()),
                  contentSize, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a file");
    packed.resize(packedSize);
    return packed;
}

} // namespace

void ArchiveWriter::addFolder(std::string_view path) {
    add(path, true);
}

void ArchiveWriter::addFile(std::string_view path, std::string_view content) {
    add(path, false).content = content;
}

// Names are checked from the last part up to the first before anything is added, so an invalid one
// leaves the tree unchanged.
ArchiveWriter::Entry& ArchiveWriter::add(std::string_view path, bool isFolder) {
    const auto slash = path.rfind('/');
    const bool atTop = slash == std::string_view::npos;
    const std::string name(atTop ? path : path.substr(slash + 1));
    if (!setupArchive::isValidName(name))
        throw std::invalid_argument("An archive cannot hold the name \"" + name + "\"");

    auto& siblings = (atTop ? root : add(path.substr(0, slash), true)).entries;
    const auto found = std::ranges::find(siblings, name, &Entry::name);
    if (found == siblings.end())
        return siblings.emplace_back(Entry{name, isFolder, {}, {}});
    // Only a folder asked for again as a folder is shared.
    if (!isFolder || !found->isFolder)
        throw std::invalid_argument("The archive already holds \"" + name + "\"");
    return *found;
}

std::string ArchiveWriter::packList(const Entry& folder) {
    std::string bytes;
    for (const Entry& entry : folder.entries) {
        if (entry.isFolder)
            appendRecord(bytes, entry.name, packList(entry), setupArchive::folderKind);
        else
            appendRecord(bytes, entry.name, deflated(entry.content), std::ssize(entry.content));
    }
    // A record with no name and no content ends every list, even an empty folder's.
    appendRecord(bytes, {}, {}, 0);
    return bytes;
}

std::string ArchiveWriter::build() const {
    const std::string list = packList(root);
    std::string header(setupArchive::magic);
    // Counts the bytes from `lengthOrigin` to the archive's end.
    appendInt(header, static_cast<std::int64_t>(setupArchive::headerSize - setupArchive::lengthOrigin + list.size()));
    header.resize(setupArchive::headerSize);
    return header + list;
}
