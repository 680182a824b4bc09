/*
 * Implements the platform's file functions on the standard library and places the user's special
 * folders in a scratch folder with a random name below the system's temporary one. Paths arrive
 * with backslashes and are converted on the way in and out. The queries take an error code, so a
 * failure reads as a plain no instead of an exception. Resources come from a folder fixed at build
 * time and stay cached for the life of the process.
 */
#include "core/platform/FileEnumerator.h"
#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/text/Strings.h"
#include "tests/support/NativePath.h"
#include "tests/support/StandInPlatform.h"

#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

/// Made on first use and removed with the process at the latest.
struct ScratchFolder {
    ~ScratchFolder() { remove(); }

    void remove() const {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }

    const fs::path path = fs::temp_directory_path() / ("nocta-" + std::to_string(std::random_device()()));
};

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

/// Knows the patterns "*" and "*suffix".
class StandInFileEnumerator final : public FileEnumerator {
public:
    StandInFileEnumerator(const std::string& pattern, Mode mode) {
        // Leaves only what follows the star: "C:\a\*.wav" gives ".wav", while "*.*" and "*" give
        // an empty suffix, which fits every name.
        const std::string suffix = replaceAll(replaceAll(fileNameFromPath(pattern), "*.*", ""), "*", "");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(toNativePath(folderFromPath(pattern)), error)) {
            const std::string name = fromNativePath(entry.path().filename());
            // The minimum keeps the unsigned subtraction from wrapping when the name is shorter
            // than the suffix: "a" is then compared whole with ".wav" and does not match.
            const std::string ending = name.substr(name.size() - std::min(name.size(), suffix.size()));
            if (entry.is_directory() == (mode == Mode::folders) && compareNoCase(ending, suffix) == 0)
                names.push_back(name);
        }
        // The standard iterator skips the dot entries, which Windows lists. A folder that cannot
        // be read yields no names at all.
        if (!error && mode == Mode::folders && suffix.empty())
            names.insert(names.begin(), {".", ".."});
    }

    // Starts before the first name, so next must have returned true before getName. Without that,
    // the index wraps around and at throws.
    bool next() override { return ++numVisited <= names.size(); }
    std::string getName() const override { return names.at(numVisited - 1); }

private:
    std::vector<std::string> names;
    std::size_t numVisited = 0;
};

} // namespace

std::string standIn::scratchFolder() {
    // Created again at each call, so the folder is there even after removeScratchFolder. Its name
    // stays the same throughout the process.
    fs::create_directories(scratch().path);
    return ensureTrailingSeparator(fromNativePath(scratch().path));
}

void standIn::removeScratchFolder() {
    scratch().remove();
}

std::unique_ptr<FileEnumerator> createFileEnumerator(const std::string& pattern, FileEnumerator::Mode mode) {
    return std::make_unique<StandInFileEnumerator>(pattern, mode);
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(toNativePath(path), ignored);
}

bool folderExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(toNativePath(path), ignored);
}

// Makes one level only, and is also false when the folder exists already.
bool createFolder(const std::string& path) {
    std::error_code ignored;
    return fs::create_directory(toNativePath(path), ignored);
}

// The stream is not null even when opening fails; callers have to check its state.
std::unique_ptr<std::fstream> openFileStream(const std::string& path, std::ios::openmode mode) {
    // Like Windows, refuse to open a folder.
    return std::make_unique<std::fstream>(folderExists(path) ? fs::path() : toNativePath(path), mode);
}

std::string getSpecialFolder() {
    return standIn::scratchFolder() + "AppData";
}

std::string getAppsFolder() {
    return standIn::scratchFolder() + "Programs";
}

std::string getMyDocumentsFolder() {
    return standIn::scratchFolder() + "Documents";
}

// Compares names without extension or case, so "Knob.png" finds "knob.png". The view points into
// the static map, whose strings stay in place when others are added. A miss is not remembered and
// searches the folder again.
std::optional<std::string_view> findResource(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::string> loaded;

    const std::lock_guard guard(mutex);
    const std::string title = stripExtension(name);
    if (const auto known = loaded.find(title); known != loaded.end())
        return known->second;

    for (const auto& entry : fs::directory_iterator(NOCTA_RESOURCE_DIR)) {
        if (compareNoCase(entry.path().stem().string(), title) == 0) {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            return loaded[title] = std::move(bytes).str();
        }
    }
    return std::nullopt;
}
