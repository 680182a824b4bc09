#include "core/windows/WindowsModule.h"

#include "core/platform/Module.h"
#include "core/resources/Paths.h"
#include "core/windows/WideText.h"

#include <cwchar>
#include <vector>

namespace {

HMODULE keptModule = nullptr;

/// In the order of `VersionField`.
constexpr const wchar_t* versionFieldNames[] = {L"CompanyName", L"FileDescription", L"FileVersion", L"LegalCopyright",
                                                L"ProductName", L"ProductVersion",  L"Comments"};

struct Translation {
    WORD language;
    WORD codePage;
};

constexpr Translation usEnglish{0x0409, 1252};

std::optional<std::string> queryVersionString(std::vector<BYTE>& block, Translation translation, VersionField field) {
    wchar_t table[sizeof "040904e4"];
    std::swprintf(table, std::size(table), L"%04x%04x", translation.language, translation.codePage);
    const std::wstring path =
        L"\\StringFileInfo\\" + std::wstring(table) + L"\\" + versionFieldNames[static_cast<int>(field)];

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length))
        return std::nullopt;
    return terminatedUtf16ToUtf8({static_cast<const wchar_t*>(value), length});
}

} // namespace

void setModuleHandle(HMODULE module) {
    keptModule = module;
}

HMODULE getModuleHandle() {
    return keptModule ? keptModule : GetModuleHandleW(nullptr);
}

std::string getModuleFileName(HMODULE module) {
    // A path that fills the buffer may have been cut.
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(2 * path.size())) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length + 1 < path.size())
            return utf16ToUtf8({path.data(), length});
    }
}

std::string getModulePath() {
    return getModuleFileName(getModuleHandle());
}

std::string getHostProgramPath() {
    return getModuleFileName(nullptr);
}

std::string readModuleVersionString(VersionField field, const std::string& modulePath) {
    const std::wstring path = utf8ToUtf16(modulePath.empty() ? getModulePath() : modulePath);
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};

    void* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translations, &length) ||
        length < sizeof(Translation))
        return {};

    if (auto text = queryVersionString(block, *static_cast<const Translation*>(translations), field))
        return *text;
    return queryVersionString(block, usEnglish, field).value_or(std::string());
}

std::optional<std::string_view> findResource(const std::string& name) {
    const HMODULE module = getModuleHandle();
    const HRSRC resource = FindResourceW(module, utf8ToUtf16(stripExtension(name)).c_str(), RT_RCDATA);
    const void* bytes = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, resource));
}
