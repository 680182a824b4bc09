/*
 * Collects the product's names, version and last recorded run once, at construction, and derives
 * folders and registry keys from them on request. Data of different major versions stays apart
 * because the major version goes into each of these paths.
 */
#include "core/version/VersionInfo.h"

#include "core/platform/Module.h"
#include "core/resources/Paths.h"
#include "core/settings/SettingSerializer.h"
#include "core/text/NumberText.h"

namespace {

constexpr char lastRunSetting[] = "LastRunVersion";

} // namespace

// The parameter has been moved from when the full name is built, so that uses the member, which is
// declared first.
VersionInfo::VersionInfo(std::string productName)
    : productName(std::move(productName)), fullName(getMakerName() + " " + this->productName),
      legalNotice(readModuleVersionString(VersionField::legalCopyright)) {
    // Has to come before the registry is read, because the key depends on the major version.
    // Unreadable text leaves the default version.
    parseVersion(readModuleVersionString(VersionField::productVersion), version);
    lastRunVersion = createRegistryReader(getRegistryKeyPath())->serializeString(lastRunSetting, {}, {});
}

std::string VersionInfo::getMakerName() const {
    return makerName;
}

std::string VersionInfo::getMajorVersionSuffix() const {
    return version.major > baseMajorVersion ? " " + formatInt(version.major) : std::string();
}

std::string VersionInfo::getAppDataFolder() const {
    // The member hides the free function of the same name; the leading colons reach it.
    return ::getAppDataFolder(productName + getMajorVersionSuffix());
}

std::string VersionInfo::getDocumentsFolder() const {
    return ::getDocumentsFolder(productName + getMajorVersionSuffix());
}

std::string VersionInfo::getRegistryKeyPath() const {
    return ::getRegistryKeyPath(productName, version.major);
}

void VersionInfo::recordRun() const {
    createRegistryWriter(getRegistryKeyPath())->serializeString(lastRunSetting, formatVersion(version), {});
}
