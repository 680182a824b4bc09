#pragma once

#include <string>
#include <string_view>

struct VersionNumber {
    int major = 1;
    int minor = 0;
    int revision = 0;
    int beta = 0; ///< 0 for a release.
    bool pressPreview = false;

    bool operator==(const VersionNumber&) const = default;
};

/// For example "2.13" or "2.13 beta 4 (press preview)".
std::string formatVersion(const VersionNumber& version);

/// Reads what `formatVersion` writes. False, and `version` is untouched, for anything below version 1.
bool parseVersion(std::string_view text, VersionNumber& version);
