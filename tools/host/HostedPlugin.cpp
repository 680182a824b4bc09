/*
 * Holds what does not depend on the plug-in format: locating and loading the module, finding
 * parameters by name, and a bounded log of edits. A subclass reports edits through noteEdit and a
 * caller collects them with takeEdits; editsMutex lets the two happen on different threads.
 */
#include "tools/host/HostedPlugin.h"

#include "core/resources/Paths.h"
#include "core/text/Strings.h"
#include "core/windows/WideText.h"

#include <stdexcept>

std::string HostedPlugin::modulePath(const std::string& folder, Api api, int numChannels) {
    const char* file = api == Api::vst3   ? R"(Nocta.vst3\Contents\x86_64-win\Nocta.vst3)"
                       : numChannels == 1 ? "Nocta (Mono).dll"
                                          : "Nocta.dll";
    return joinPath(replaceAll(folder, "/", "\\"), file);
}

std::unique_ptr<HostedPlugin> HostedPlugin::load(Api api, const std::string& path, int numChannels) {
    return api == Api::vst3 ? loadVst3(path, numChannels) : loadVst2(path);
}

HostedPlugin::HostedPlugin(const std::string& path) : module_(LoadLibraryW(utf8ToUtf16(path).c_str()), FreeLibrary) {
    if (!module_)
        throw std::runtime_error("cannot load " + path);
    // With the full capacity reserved up front, noteEdit can append without allocating.
    edits.reserve(maxEdits);
}

void* HostedPlugin::findExportAddress(const char* exportName) const {
    const FARPROC address = GetProcAddress(module(), exportName);
    if (!address)
        throw std::runtime_error(std::string("the module does not export ") + exportName);
    return reinterpret_cast<void*>(address);
}

std::optional<int> HostedPlugin::findParameter(const std::string& wanted) const {
    for (int index = 0; index < numParameters(); ++index) {
        if (compareNoCase(parameterName(index), wanted) == 0)
            return index;
    }
    return std::nullopt;
}

void HostedPlugin::setByName(const std::string& wanted, const std::string& text) {
    const auto index = findParameter(wanted);
    if (!index)
        throw std::runtime_error("there is no parameter called '" + wanted + "'");

    // A companion that is above 0 overrules the parameter itself.
    const auto companion = findParameter("Ex " + wanted);
    // If the parameter takes the text, the companion goes to 0 so that it no longer overrules it.
    // Otherwise the companion gets the text and the parameter keeps its value.
    if (setParameterText(*index, text)) {
        if (companion)
            setParameter(*companion, 0.0f);
    } else if (!companion || !setParameterText(*companion, text)) {
        throw std::runtime_error("'" + text + "' is no value for " + parameterName(*index));
    }
}

void HostedPlugin::noteEdit(const Edit& edit) {
    const std::lock_guard guard(editsMutex);
    // A full log of 4096 drops its oldest 2048 at once, so the remaining edits are shifted once in
    // 2048 calls and not at each.
    if (edits.size() == maxEdits)
        edits.erase(edits.begin(), edits.begin() + maxEdits / 2);
    edits.push_back(edit);
}

std::vector<HostedPlugin::Edit> HostedPlugin::takeEdits() {
    const std::lock_guard guard(editsMutex);
    // Copied rather than moved: clear keeps the reserved capacity, whereas a move would give it to
    // the caller and make noteEdit allocate.
    std::vector<Edit> taken = edits;
    edits.clear();
    return taken;
}
