#pragma once

#include <memory>
#include <string>

/// Walks the files or the folders that match a pattern such as `C:\Presets\*`, in the file system's order.
class FileEnumerator {
public:
    /// "." and ".." come like any other folder.
    enum class Mode { files, folders };

    virtual ~FileEnumerator() = default;

    /// Moves to the first or the next entry; false when there is none.
    [[nodiscard]] virtual bool next() = 0;
    virtual std::string getName() const = 0;
};

std::unique_ptr<FileEnumerator> createFileEnumerator(const std::string& pattern, FileEnumerator::Mode mode);
