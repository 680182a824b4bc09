#pragma once

#include <ios>
#include <memory>
#include <string>

// Paths are UTF-8, with the backslash as their separator.

/// False for a folder.
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

/// Creates one folder inside an existing one. `createFolders` also creates the parents.
[[nodiscard]] bool createFolder(const std::string& path);

/// A file that cannot be opened gives a stream in its fail state.
std::unique_ptr<std::fstream> openFileStream(const std::string& path, std::ios::openmode mode);

/// The user's application-data folder, or `getAppsFolder` when there is none.
std::string getSpecialFolder();
/// Where programs are installed.
std::string getAppsFolder();
std::string getMyDocumentsFolder();
