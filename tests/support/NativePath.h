#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

/// The standard library's form of one of the system's UTF-8 paths with backslashes.
inline std::filesystem::path toNativePath(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return std::filesystem::path(std::u8string(path.begin(), path.end())).make_preferred();
}

inline std::string fromNativePath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.generic_u8string();
    std::string text(utf8.begin(), utf8.end());
    std::ranges::replace(text, '/', '\\');
    return text;
}
