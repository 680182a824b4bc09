#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8, handled byte by byte. The character classes are those of ASCII, whatever locale the host has set.

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr char toAsciiLower(char c) {
    return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

/// -1, 0 or 1. A text that is the start of the other is the smaller.
int compareNoCase(std::string_view a, std::string_view b);

/// Without leading white space.
std::string_view trimStart(std::string_view text);
/// Without leading and trailing white space.
std::string_view trim(std::string_view text);

/// The pieces between the commas, empty ones included, so there is always at least one.
std::vector<std::string> splitAtCommas(std::string_view text);

/// A replacement is not searched again.
std::string replaceAll(std::string text, std::string_view search, std::string_view replacement);

/// Shortens a name for a host's fixed-width field: "Side Chain Frequency" in 8 bytes is "SCFreq". 0 means no limit.
std::string abbreviateName(std::string name, int maxLength);
