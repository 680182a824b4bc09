/*
 * Loads the built modules and overwrites entries in their import tables, so that selected calls
 * land in functions here. Some of these count heap calls and locks, and the others answer in place
 * of the user. They reach the live instance through one file-wide pointer, which is set once
 * patching is complete and cleared once the modules are released. Calls that this file itself
 * makes to the same functions still reach the real ones, since only the modules' tables change.
 */
#include "tests/hosts/windows/Sandbox.h"

#include "core/resources/Paths.h"
#include "core/windows/WideText.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include <malloc.h>
#include <shlobj.h>

namespace {

using Api = HostedPlugin::Api;

constexpr char productName[] = "Nocta";

Sandbox* sandbox = nullptr;
// One flag per thread, so an audio thread's calls are told apart from those that others make at
// the same time.
thread_local bool isAudioThread = false;

/// Makes the module call `replacement` wherever it would call the import `name`.
template <typename Function>
void replaceImport(HMODULE module, std::string_view name, Function* replacement) {
    // A module handle is the address at which its image is mapped, and the offsets in its headers
    // count from there.
    auto* const base = reinterpret_cast<char*>(module);
    const auto* headers =
        reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports); library->Name != 0; ++library) {
        // Two parallel tables: this one keeps the names, while the loader has overwritten the
        // other with the addresses that calls go through. Both must advance together.
        const auto* entry = reinterpret_cast<ULONG_PTR*>(base + library->OriginalFirstThunk);
        for (auto** slot = reinterpret_cast<Function**>(base + library->FirstThunk); *entry != 0; ++entry, ++slot) {
            // An import by ordinal has no name to compare. Otherwise the entry is the offset of a
            // record whose name follows a two-byte hint.
            if (IMAGE_SNAP_BY_ORDINAL(*entry) || name != base + *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name))
                continue;
            DWORD protection = 0;
            // The table may be mapped read-only, where a plain write would crash.
            VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
            *slot = replacement;
            VirtualProtect(slot, sizeof *slot, protection, &protection);
            return;
        }
    }
    // Failing here keeps a test from passing because nothing was watched.
    throw std::runtime_error("the module does not import " + std::string(name));
}

// The heap and the locks

enum Direction { taken = 1, returned = -1 };

// Must run while the block is still allocated, because `_msize` reads its size: after taking it,
// but before giving it back. Passes the block through so that it can wrap either call.
void* count(Direction direction, void* block) {
    // Null covers failed allocations and `free(nullptr)`, neither of which changes the totals.
    if (block && sandbox) {
        sandbox->heapBlocks += direction;
        sandbox->heapBytes += direction * static_cast<std::int64_t>(_msize(block));
        sandbox->audioThreadHeapCalls += isAudioThread ? 1 : 0;
    }
    return block;
}

/// The runtime keeps the address of the real block just below an aligned one.
void* countAligned(Direction direction, void* block) {
    // Without this check a null block would be read just below address zero.
    if (block)
        count(direction, static_cast<void**>(block)[-1]);
    return block;
}

void watchHeap(HMODULE module) {
    using std::size_t;
    replaceImport(
        module, "malloc", +[](size_t size) { return count(taken, malloc(size)); });
    replaceImport(
        module, "calloc", +[](size_t number, size_t size) { return count(taken, calloc(number, size)); });
    // The old block is counted out before `realloc` can free it. Growing 100 bytes to 300 leaves
    // the number of blocks as it was, adds 200 bytes and makes two audio-thread heap calls.
    replaceImport(
        module, "realloc",
        +[](void* block, size_t size) { return count(taken, realloc(count(returned, block), size)); });
    replaceImport(
        module, "free", +[](void* block) { free(count(returned, block)); });
    replaceImport(
        module, "_aligned_malloc",
        +[](size_t size, size_t step) { return countAligned(taken, _aligned_malloc(size, step)); });
    replaceImport(
        module, "_aligned_free", +[](void* block) { _aligned_free(countAligned(returned, block)); });
}

// Counts each entry on an audio thread, whether or not the lock is contended.
void enterLock(CRITICAL_SECTION* lock) {
    if (isAudioThread)
        ++sandbox->audioThreadLocks;
    EnterCriticalSection(lock);
}

// The user

std::filesystem::path home() {
    return std::filesystem::temp_directory_path() / L"Zoë Łukasiewicz 音";
}

/// The last part of a special folder's path, put below `home`.
std::wstring moveHome(const std::wstring& folder) {
    return home() / utf8ToUtf16(fileNameFromPath(stripTrailingSeparator(utf16ToUtf8(folder))));
}

BOOL getMovedFolder(LPCITEMIDLIST location, wchar_t* path) {
    return SHGetPathFromIDListW(location, path) && lstrcpynW(path, moveHome(path).c_str(), MAX_PATH);
}

// Applies the same move as the modules' replaced folder lookup, so tests look where the modules
// are sent.
std::string productFolderIn(int specialFolder) {
    std::array<wchar_t, MAX_PATH> path{};
    SHGetSpecialFolderPathW(nullptr, path.data(), specialFolder, FALSE);
    return ensureTrailingSeparator(joinPath(joinPath(utf16ToUtf8(moveHome(path.data())), makerName), productName));
}

// Runs before the modules load and after they go, so leftovers of an aborted run are cleared too.
// A missing key or folder is no error.
void forgetUser() {
    RegDeleteTreeW(HKEY_CURRENT_USER, utf8ToUtf16(Sandbox::settingsKey()).c_str());
    std::error_code ignored;
    std::filesystem::remove_all(home(), ignored);
}

void collectItems(HMENU menu, std::vector<Sandbox::MenuItem>& items) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        std::array<wchar_t, MAX_PATH> text{};
        GetMenuStringW(menu, position, text.data(), text.size(), MF_BYPOSITION);
        // An entry that opens a sub-menu is not listed itself; its items take its place in the
        // order.
        if (const HMENU subMenu = GetSubMenu(menu, position))
            collectItems(subMenu, items);
        else if ((GetMenuState(menu, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) == 0)
            items.push_back({utf16ToUtf8(text.data()), GetMenuItemID(menu, position)});
    }
}

UINT trackMenu(HMENU menu, UINT /*flags*/, int /*x*/, int /*y*/, HWND /*owner*/, TPMPARAMS* /*extras*/) {
    std::vector<Sandbox::MenuItem> items;
    collectItems(menu, items);
    // The callback never gets an empty list, so it may pick by `below(items.size())`, which would
    // otherwise divide by zero.
    return sandbox->answerMenu && !items.empty() ? sandbox->answerMenu(items) : 0;
}

int showMessage(HWND /*owner*/, const wchar_t* text, const wchar_t* /*title*/, UINT /*buttons*/) {
    sandbox->message = utf16ToUtf8(text);
    return IDOK;
}

void standInForUser(HMODULE module) {
    replaceImport(module, "SHGetPathFromIDListW", getMovedFolder);
    replaceImport(module, "TrackPopupMenuEx", trackMenu);
    replaceImport(module, "MessageBoxW", showMessage);
    // On x86-64 the caller removes the arguments, so one function can refuse them all.
    for (const char* name : {"GetOpenFileNameW", "GetSaveFileNameW", "SHBrowseForFolderW", "ShellExecuteW"})
        replaceImport(
            module, name, +[] { return INT_PTR{0}; });
}

} // namespace

Sandbox::AudioScope::AudioScope() {
    isAudioThread = true;
}

Sandbox::AudioScope::~AudioScope() {
    isAudioThread = false;
}

Sandbox::Sandbox() {
    forgetUser();
    for (const auto& [api, numChannels] : {std::pair{Api::vst2, 2}, {Api::vst2, 1}, {Api::vst3, 2}}) {
        const std::string path = HostedPlugin::modulePath(NOCTA_DIST_DIR, api, numChannels);
        // Holding the handle keeps the module mapped between instances, and its patched table with
        // it.
        const HMODULE module = modules.emplace_back(LoadLibraryW(utf8ToUtf16(path).c_str()), FreeLibrary).get();
        if (!module)
            throw std::runtime_error("cannot load " + path);
        watchHeap(module);
        replaceImport(module, "EnterCriticalSection", enterLock);
        standInForUser(module);
    }
    // Set last, so the counts start from zero after loading, and a constructor that throws leaves
    // no dangling pointer.
    sandbox = this;
}

Sandbox::~Sandbox() {
    // Unloading can still run module code that calls the replaced functions, so it comes before
    // the pointer is cleared. Left to the member's own destruction, it would come after.
    modules.clear();
    sandbox = nullptr;
    forgetUser();
}

std::unique_ptr<HostedPlugin> Sandbox::load(Api api, int numChannels) {
    return HostedPlugin::load(api, HostedPlugin::modulePath(NOCTA_DIST_DIR, api, numChannels), numChannels);
}

std::string Sandbox::presetFolder() {
    return productFolderIn(CSIDL_PERSONAL);
}

std::string Sandbox::dataFolder() {
    return productFolderIn(CSIDL_APPDATA);
}

std::string Sandbox::settingsKey() {
    return getRegistryKeyPath(productName, 1);
}

// `SendMessageW` returns only once the window has handled the message, so the steps cannot overlap
// or be reordered. The first move, with no button held, puts the pointer at the start before the
// press.
void Sandbox::drag(const EditorWindow& window, POINT from, POINT to) {
    SendMessageW(window.editor(), WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    SendMessageW(window.editor(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageW(window.editor(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageW(window.editor(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}
