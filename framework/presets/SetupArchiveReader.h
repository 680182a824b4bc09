#pragma once

#include "core/object/Property.h"
#include "core/streams/BinaryDataReader.h"

#include <ios>
#include <optional>
#include <string>
#include <vector>

/// Unpacks a top-level folder of the factory archive, whose layout is in SetupArchiveFormat.h.
class SetupArchiveReader {
public:
    /// The archive begins at the stream's position.
    explicit SetupArchiveReader(std::istream& stream);

    /// Puts the content of the folder `folderName`, in any letter case, into `destination`.
    ///
    /// A stream that is no whole archive, or lacks the folder, gives false and writes nothing. A damaged or
    /// unwritable entry gives false too, but does not stop the others.
    [[nodiscard]] bool extractSetupArchiveFolder(const std::string& folderName, const std::string& destination);

    /// While this is off, a file that exists stays as it is and counts as a success.
    Property<bool> overwrite{false};

private:
    struct Record {
        std::string name;
        std::streamoff content = 0; ///< Where the content begins in the stream.
        int size = 0;
        int kind = 0;
    };

    bool readHeader();
    /// The list at the stream's position; nothing when it is damaged or reaches past `end`.
    std::optional<std::vector<Record>> readList(std::streamoff end);
    bool extractFolder(const std::string& destination, const Record& folder);
    bool extractFile(const std::string& path, const Record& file);
    void seek(std::streamoff position);
    std::streamoff tell();

    BinaryDataReader reader;
    const std::streamoff start;
};

/// Unpacks a top-level folder of the module's own archive. False when that fails or the module has no archive.
[[nodiscard]] bool extractSetupDocument(const std::string& destination, const std::string& folderName, bool overwrite);
