#pragma once

#include <string>
#include <string_view>

// Paths are UTF-8, with the backslash as their only separator.

inline constexpr char pathSeparator = '\\';
inline constexpr char makerName[] = "Orvendale";

/// Without everything from the last "." on.
std::string stripExtension(std::string_view name);
std::string fileNameFromPath(std::string_view path);
/// The file name without its extension.
std::string fileTitleFromPath(std::string_view path);
/// The part before the last separator; empty when there is none.
std::string folderFromPath(std::string_view path);

std::string stripTrailingSeparator(std::string_view path);
/// An empty path stays empty.
std::string ensureTrailingSeparator(std::string_view path);
std::string joinPath(std::string_view folder, std::string_view name);

/// True when the folder exists afterwards. Missing parents are created too.
[[nodiscard]] bool createFolders(const std::string& path);

/// The maker's folder called `name` in the user's application data, with a trailing separator.
std::string getAppDataFolder(const std::string& name);
/// The maker's folder called `name` in the user's documents, with a trailing separator.
std::string getDocumentsFolder(const std::string& name);

std::string getMakerRegistryRoot();
std::string getRegistryKeyPath(const std::string& name, int majorVersion);
