/*
 * Answers questions about files and folders through the wide Windows calls, converting UTF-8 paths
 * on the way in and names on the way out. The enumerator wraps a Windows search that starts with
 * the first call of next. The functions for standard folders ask the shell or the registry and
 * have fixed paths or one another to fall back on.
 */
#include "core/platform/FileEnumerator.h"
#include "core/platform/Files.h"
#include "core/settings/SettingSerializer.h"
#include "core/windows/WideText.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include <windows.h>

#include <shlobj.h>

namespace {

bool isFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<DWORD> attributesOf(const std::string& path) {
    // One call tells both whether the path exists and what it is. A path that can't be queried
    // counts as absent.
    const DWORD attributes = GetFileAttributesW(utf8ToUtf16(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return attributes;
}

std::optional<std::string> shellFolder(int folderId) {
    LPITEMIDLIST location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folderId, &location)))
        return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(location, path);
    // The shell hands over ownership of the list, so it is freed before the result is checked, on
    // success and failure alike.
    CoTaskMemFree(location);
    if (!found)
        return std::nullopt;
    return terminatedUtf16ToUtf8({path, std::size(path)});
}

class WindowsFileEnumerator final : public FileEnumerator {
public:
    WindowsFileEnumerator(const std::string& pattern, Mode mode) : pattern(utf8ToUtf16(pattern)), mode(mode) {}
    // A copy would hold the same search handle and close it a second time.
    WindowsFileEnumerator(const WindowsFileEnumerator&) = delete;
    WindowsFileEnumerator& operator=(const WindowsFileEnumerator&) = delete;

    ~WindowsFileEnumerator() override {
        // There is nothing to close before the first search or after one that failed to start.
        if (findHandle && *findHandle != INVALID_HANDLE_VALUE)
            FindClose(*findHandle);
    }

    bool next() override {
        WIN32_FIND_DATAW entry;
        while (nextOfAnyKind(entry)) {
            // Windows lists files and folders together, so entries of the other kind are passed
            // over here.
            if (isFolder(entry.dwFileAttributes) == (mode == Mode::folders)) {
                name = utf16ToUtf8(entry.cFileName);
                return true;
            }
        }
        return false;
    }

    std::string getName() const override { return name; }

private:
    bool nextOfAnyKind(WIN32_FIND_DATAW& entry) {
        // A search that failed to start keeps its invalid handle, so later calls return false
        // instead of trying again.
        if (findHandle)
            return *findHandle != INVALID_HANDLE_VALUE && FindNextFileW(*findHandle, &entry);
        // Starting the search already delivers the first entry, so FindNextFileW must not be
        // called for it.
        findHandle = FindFirstFileW(pattern.c_str(), &entry);
        return *findHandle != INVALID_HANDLE_VALUE;
    }

    std::wstring pattern;
    Mode mode;
    std::string name;
    std::optional<HANDLE> findHandle; ///< Empty before the first `next`.
};

} // namespace

std::unique_ptr<FileEnumerator> createFileEnumerator(const std::string& pattern, FileEnumerator::Mode mode) {
    return std::make_unique<WindowsFileEnumerator>(pattern, mode);
}

bool fileExists(const std::string& path) {
    const auto attributes = attributesOf(path);
    // An absent path gives false here and in folderExists, so a false answer from one doesn't
    // imply a true one from the other.
    return attributes && !isFolder(*attributes);
}

bool folderExists(const std::string& path) {
    const auto attributes = attributesOf(path);
    return attributes && isFolder(*attributes);
}

bool createFolder(const std::string& path) {
    // Creates only the last folder of the path. The result is also false when the folder already
    // exists.
    return CreateDirectoryW(utf8ToUtf16(path).c_str(), nullptr);
}

std::unique_ptr<std::fstream> openFileStream(const std::string& path, std::ios::openmode mode) {
    // The wide path keeps characters outside the system's code page. The pointer is set even when
    // opening fails, so the caller has to test the stream itself.
    return std::make_unique<std::fstream>(std::filesystem::path(utf8ToUtf16(path)), mode);
}

std::string getSpecialFolder() {
    const auto folder = shellFolder(CSIDL_APPDATA);
    return folder ? *folder : getAppsFolder();
}

std::string getAppsFolder() {
    return createRegistryReader(R"(Software\Microsoft\Windows\CurrentVersion)", RegistryRoot::localMachine)
        ->serializeString("ProgramFilesDir", {}, R"(C:\Program Files)");
}

std::string getMyDocumentsFolder() {
    return shellFolder(CSIDL_PERSONAL).value_or(R"(C:\My Documents)");
}
