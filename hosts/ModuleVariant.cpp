/*
 * Reads the plug-in's variant from the module's path, and gives the suffix that names a variant.
 */
#include "hosts/ModuleVariant.h"

ModuleVariant parseVariantFromModuleName(std::string_view path) {
    const std::size_t open = path.rfind('(');
    const std::size_t close = path.rfind(')');
    // A path such as "a)b(c", whose last brackets do not enclose anything, is kept whole.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {0, std::string(path)};

    const std::string_view bracket = path.substr(open, close - open);
    VariantFlags flags = 0;
    if (bracket.find("Mono") != std::string_view::npos)
        flags |= monoVariant;
    if (bracket.find("SC") != std::string_view::npos)
        flags |= sideChainVariant;

    std::string_view before = path.substr(0, open);
    while (before.ends_with(' '))
        before.remove_suffix(1);
    std::string_view after = path.substr(close + 1);
    while (after.starts_with(' '))
        after.remove_prefix(1);
    return {flags, std::string(before).append(after)};
}

std::string_view getVariantSuffix(VariantFlags flags) {
    constexpr std::string_view suffixes[] = {"", " (Mono)", " (SC)", " (Mono SC)"};
    // The flags serve as the index, which needs mono to be 1 and side chain to be 2. The mask
    // drops other bits, so the index stays within 0 to 3.
    return suffixes[flags & (monoVariant | sideChainVariant)];
}
