#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Packs files into the archive that `SetupArchiveReader` unpacks. The same entries in the same order give the same
/// bytes. It needs zlib and nothing else.
///
///     ArchiveWriter archive;
///     archive.addFolder("ApplicationData");
///     archive.addFile("FactoryPresets/Drums/Kick.ovp", bytes);
///     const std::string packed = archive.build();
///
/// Paths use forward slashes, and missing parents are added. A name that the format cannot hold, or one that is
/// already taken, throws `std::invalid_argument`.
class ArchiveWriter {
public:
    void addFolder(std::string_view path);
    void addFile(std::string_view path, std::string_view content);

    std::string build() const;

private:
    struct Entry {
        std::string name;
        bool isFolder = true;
        std::string content;
        std::vector<Entry> entries;
    };

    Entry& add(std::string_view path, bool isFolder);
    static std::string packList(const Entry& folder);

    Entry root;
};
