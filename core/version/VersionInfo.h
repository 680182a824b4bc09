#pragma once

#include "core/version/VersionNumber.h"

#include <string>

/// The product's names and version, from the module's version block, and the folders and keys derived from them.
///
/// Making one changes nothing outside it, so anybody may have their own.
class VersionInfo {
public:
    explicit VersionInfo(std::string productName);

    std::string getMakerName() const;
    const std::string& getProductName() const { return productName; }
    /// The maker's name and the product's.
    const std::string& getFullName() const { return fullName; }
    std::string getFullNameWithVersion() const { return fullName + getMajorVersionSuffix(); }
    const std::string& getLegalNotice() const { return legalNotice; }
    const VersionNumber& getVersion() const { return version; }

    /// Keeps the user data of major versions apart: empty for version 1, then " 2" and so on.
    std::string getMajorVersionSuffix() const;

    std::string getAppDataFolder() const;
    std::string getDocumentsFolder() const;
    std::string getRegistryKeyPath() const;

    /// True when the last `recordRun` before this object was made came from another version, or there was none.
    bool isFirstRunOfVersion() const { return lastRunVersion != formatVersion(version); }
    /// True when this is the first run of this version, but not of the product.
    bool hasEarlierVersionRun() const { return isFirstRunOfVersion() && !lastRunVersion.empty(); }
    /// Stores that this version has run. This object's own answers stay as they are.
    void recordRun() const;

private:
    static constexpr int baseMajorVersion = 1;

    std::string productName;
    std::string fullName;
    std::string legalNotice;
    VersionNumber version;
    std::string lastRunVersion;
};
