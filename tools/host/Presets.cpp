/*
 * Finds preset files and transfers their values to a hosted plug-in. applyPreset() resolves the
 * name through findPreset(), which searches the same list that listPresets() returns, and reads
 * the file into a detached set of parameters before it touches the plug-in.
 */
#include "tools/host/Presets.h"

#include "core/platform/Files.h"
#include "core/resources/Paths.h"
#include "core/text/Strings.h"
#include "core/windows/WideText.h"
#include "framework/presets/PresetEntry.h"
#include "product/NoctaPlugin.h"
#include "tools/common/DetachedParameters.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr char extension[] = ".ovp";

std::string findPreset(const std::string& nameOrPath) {
    // An existing file wins over an installed preset of the same name.
    if (fileExists(nameOrPath))
        return nameOrPath;
    for (const std::string& preset : listPresets()) {
        // Without a slash rfind() gives npos, and adding 1 wraps to 0, so the whole name is the
        // title. If two folders hold the same title, the first in sorted order is taken.
        const std::string title = preset.substr(preset.rfind('/') + 1);
        if (compareNoCase(preset, nameOrPath) == 0 || compareNoCase(title, nameOrPath) == 0)
            return getDocumentsFolder(NoctaPlugin::productName) + preset + extension;
    }
    throw std::runtime_error("there is no preset called '" + nameOrPath + "'");
}

} // namespace

std::vector<std::string> listPresets() {
    const std::filesystem::path root = utf8ToUtf16(getDocumentsFolder(NoctaPlugin::productName));
    std::vector<std::string> presets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The generic form has forward slashes on Windows too, which findPreset() needs to split
        // off the title.
        if (entry.path().extension() == extension)
            presets.push_back(stripExtension(utf16ToUtf8(entry.path().lexically_relative(root).generic_wstring())));
    }
    std::ranges::sort(presets);
    return presets;
}

// Neither interface lets a host load a plug-in's own preset file, so this reads it and sets each parameter.
void applyPreset(HostedPlugin& plugin, const std::string& nameOrPath) {
    DetachedParameters product;
    ParameterList& values = product.getParameters();
    values.setPresetMagic(NoctaPlugin::stateMagic);
    if (!values.loadPresetFile(PresetEntry(findPreset(nameOrPath)), NoctaPlugin::presetFormatVersion))
        throw std::runtime_error("'" + nameOrPath + "' is not a preset that Nocta can read");

    for (const AbstractPluginParameter* parameter : values) {
        plugin.setParameter(parameter->getIndex(), parameter->normalizeForHost(parameter->getValue(), 0));
        // Parameters without an "Ex " counterpart in the plug-in are set just once.
        if (const auto companion = plugin.findParameter("Ex " + parameter->getBaseName()))
            plugin.setParameter(*companion, parameter->normalizeForHost(parameter->getValue(), 1));
    }
}
