#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// The layout of the archive that carries the factory content. Integers have 32 bits and are little-endian.
///
///     archive = header, list
///     list    = { record, content }, a record with an empty name
///     record  = name length (one byte), name field, size of the content, kind
///
/// The content of a folder is a list. That of a file is a zlib stream, and its kind is its inflated size.
namespace setupArchive {

inline constexpr char resourceName[] = "WindowsSetupDocs";
/// The top-level folder that is installed into the preset root.
inline constexpr char presetsFolder[] = "FactoryPresets";
/// The top-level folder that is installed into the user's data folder.
inline constexpr char dataFolder[] = "ApplicationData";

inline constexpr std::string_view magic = "OS/ISB/3";
inline constexpr std::size_t headerSize = 53;
/// The integer behind the magic counts the archive's bytes from this offset on. Readers ignore it.
inline constexpr std::size_t lengthOrigin = 28;

inline constexpr std::size_t nameFieldSize = 67;
inline constexpr std::int32_t folderKind = -1;

/// True for one path component that fits a record and cannot lead out of the folder that it is put into.
constexpr bool isValidName(std::string_view name) {
    using namespace std::string_view_literals;
    // Windows drops trailing dots and blanks, which would turn ".. " into "..".
    return !name.empty() && name.size() <= nameFieldSize && name.find_first_of("\\/:\0"sv) == name.npos &&
           !name.ends_with('.') && !name.ends_with(' ');
}

} // namespace setupArchive
