#pragma once

#include <string>
#include <string_view>

// Whole files by the system's own kind of path, on either platform.

/// Empty when the file cannot be read.
std::string readWholeFile(const std::string& path);

/// Replaces the file, and creates its folder where needed. Throws when that fails.
void writeWholeFile(const std::string& path, std::string_view bytes);

/// Removes a file, or a folder with all that is in it.
void removePath(const std::string& path);
