/*
 * Converts a version to text and back. The minor number and the revision stand side by side behind
 * one point, so "2.13" is minor 1, revision 3, and the parser takes one character for each.
 */
#include "core/version/VersionNumber.h"

#include "core/text/NumberText.h"

std::string formatVersion(const VersionNumber& version) {
    std::string text = formatInt(version.major) + "." + formatInt(version.minor) + formatInt(version.revision);
    if (version.beta > 0)
        text += " beta " + formatInt(version.beta);
    if (version.pressPreview)
        text += " (press preview)";
    return text;
}

bool parseVersion(std::string_view text, VersionNumber& version) {
    constexpr auto absent = std::string_view::npos;
    constexpr std::string_view betaMark = "beta ";

    VersionNumber parsed;
    // A missing number becomes -1, which the range check below rejects.
    parsed.major = parseInt(text).value_or(-1);
    if (const auto point = text.find('.'); point != absent && point + 2 < text.size()) {
        parsed.minor = parseInt(text.substr(point + 1, 1)).value_or(-1);
        parsed.revision = parseInt(text.substr(point + 2, 1)).value_or(0);
    }
    // Two characters are enough for "12", and in "4 (press preview)" reading stops at the blank.
    if (const auto mark = text.find(betaMark); mark != absent)
        parsed.beta = parseInt(text.substr(mark + betaMark.size(), 2)).value_or(0);
    parsed.pressPreview = text.find("press") != absent;

    if (parsed.major < 1 || parsed.minor < 0)
        return false;
    version = parsed;
    return true;
}
