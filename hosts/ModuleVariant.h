#pragma once

#include "framework/model/VariantId.h"

#include <string>
#include <string_view>

/// What the name of a copy of the module says about it.
struct ModuleVariant {
    VariantFlags flags = 0;
    std::string strippedName; ///< The path without the bracket and the blanks around it.
};

/// Reads the last bracket of the whole path, so that a folder's name can choose the variant too:
/// "Nocta (Mono SC).dll" is "Nocta.dll" with both flags.
ModuleVariant parseVariantFromModuleName(std::string_view path);

/// What hosts see after the product's name, such as " (Mono SC)".
std::string_view getVariantSuffix(VariantFlags flags);
