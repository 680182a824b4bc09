/*
 * Takes backslash paths apart and joins them as text, then builds the folder names and registry
 * keys that carry the maker's name. The text functions never touch the disk, so a path need not
 * exist. `joinPath` adds a separator only where one is missing, and the builders rest on it.
 */
#include "core/resources/Paths.h"

#include "core/platform/Files.h"
#include "core/text/NumberText.h"

namespace {

std::string makerFolderIn(const std::string& base, const std::string& name) {
    // `joinPath` ends with the bare name, so the last separator is added here.
    return joinPath(joinPath(base, makerName), name) + pathSeparator;
}

} // namespace

std::string stripExtension(std::string_view name) {
    return std::string(name.substr(0, name.rfind('.')));
}

std::string fileNameFromPath(std::string_view path) {
    const auto separator = path.rfind(pathSeparator);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string fileTitleFromPath(std::string_view path) {
    // The folders go first, so a dot in a folder name is not taken for the start of the extension.
    return stripExtension(fileNameFromPath(path));
}

std::string folderFromPath(std::string_view path) {
    const auto separator = path.rfind(pathSeparator);
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

std::string stripTrailingSeparator(std::string_view path) {
    if (path.ends_with(pathSeparator))
        path.remove_suffix(1);
    return std::string(path);
}

std::string ensureTrailingSeparator(std::string_view path) {
    std::string folder(path);
    if (!folder.empty() && !folder.ends_with(pathSeparator))
        folder += pathSeparator;
    return folder;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    return ensureTrailingSeparator(folder).append(name);
}

bool createFolders(const std::string& path) {
    if (folderExists(path))
        return true;
    // With its separator left on, `C:\A\` would give `C:\A`, the same folder, as its parent.
    const std::string folder = stripTrailingSeparator(path);
    // The recursion climbs until a folder exists, and fails when no separator is left to cut at:
    // `C:\A\B` tries `C:\A`, then `C:`.
    const std::string parent = folderFromPath(folder);
    // Another process may create the folder at the same moment.
    return !parent.empty() && createFolders(parent) && (createFolder(folder) || folderExists(folder));
}

std::string getAppDataFolder(const std::string& name) {
    return makerFolderIn(getSpecialFolder(), name);
}

std::string getDocumentsFolder(const std::string& name) {
    return makerFolderIn(getMyDocumentsFolder(), name);
}

std::string getMakerRegistryRoot() {
    return joinPath("Software", makerName);
}

std::string getRegistryKeyPath(const std::string& name, int majorVersion) {
    return joinPath(joinPath(getMakerRegistryRoot(), name), formatInt(majorVersion) + ".0");
}
