#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The full path of the plug-in's own file.
std::string getModulePath();

/// The full path of the program that loaded the plug-in.
std::string getHostProgramPath();

enum class VersionField {
    companyName,
    fileDescription,
    fileVersion,
    legalCopyright,
    productName,
    productVersion,
    comments
};

/// One text of a module's version block, or an empty one. An empty path means this module.
std::string readModuleVersionString(VersionField field, const std::string& modulePath = {});

/// The bytes of the module's resource called `name` without its extension, in any letter case. They last as long as
/// the module. Most callers want `loadResource`.
std::optional<std::string_view> findResource(const std::string& name);
