#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

/// Bits that say which variant of the product a module file is.
using VariantFlags = std::uint32_t;
inline constexpr VariantFlags monoVariant = 1;
inline constexpr VariantFlags sideChainVariant = 2;

/// Packs a four-character code with its first character in the highest byte. A variant replaces the last character:
/// "2" for mono, "4" for side chain, "3" for both.
constexpr std::int32_t makeVariantUniqueId(std::string_view code, VariantFlags flags) {
    const char lastCharacters[] = {code[3], '2', '4', '3'};
    std::uint32_t id = 0;
    for (const char character : {code[0], code[1], code[2], lastCharacters[flags & (monoVariant | sideChainVariant)]})
        id = id << 8 | static_cast<std::uint8_t>(character);
    return static_cast<std::int32_t>(id);
}
