/*
 * Scans the preset folders into a new tree, numbers it, and then publishes it as a shared constant
 * snapshot. Searches take the current snapshot and work on it without a lock, while a rescan
 * replaces it. `scanLock` lets one scan run at a time; `lock` guards just the pointer.
 */
#include "framework/presets/PresetManager.h"

#include <algorithm>

namespace {

template <typename Predicate>
std::optional<PresetEntry> findFirst(const std::vector<PresetEntry>& presets, Predicate matches) {
    const auto found = std::ranges::find_if(presets, matches);
    return found == presets.end() ? std::nullopt : std::optional(*found);
}

} // namespace

std::vector<PresetEntry> PresetManager::Tree::collectPresets() const {
    std::vector<PresetEntry> list;
    root.collectPresets(list);
    for (const PresetFolder& folder : extraFolders)
        folder.collectPresets(list);
    return list;
}

PresetManager::PresetManager(std::string extension, std::vector<std::string> extraFolderPaths)
    : extension(std::move(extension)), extraFolderPaths(std::move(extraFolderPaths)) {
    // An empty root path scans to an empty folder, so the first tree holds only the extra folders,
    // and later readers find a tree in place.
    rescan({});
}

void PresetManager::rescan() {
    // Held across reading the path and scanning it, so no other rescan can change the root in
    // between. The called overload locks it again, so the lock must be recursive.
    const ScopedLock scanning(*scanLock);
    rescan(getPath());
}

void PresetManager::rescan(const std::string& rootPath) {
    const ScopedLock scanning(*scanLock);
    Tree scanned{PresetFolder(rootPath, extension, scanBudgetMs), {}};
    scanned.rootCount = scanned.root.numberPresets(0);
    int next = scanned.rootCount;
    // Numbering continues after the root: with 200 root presets, the first extra one is bank 1,
    // program 72.
    for (const std::string& path : extraFolderPaths)
        next = scanned.extraFolders.emplace_back(path, extension, scanBudgetMs).numberPresets(next);

    // Held for the swap alone, not for the slow scan. Readers that still hold the old tree keep it
    // alive.
    const ScopedLock hold(*lock);
    tree = std::make_shared<const Tree>(std::move(scanned));
}

std::shared_ptr<const PresetManager::Tree> PresetManager::getTree() const {
    const ScopedLock hold(*lock);
    return tree;
}

std::optional<PresetEntry> PresetManager::findPresetByProgram(int bank, int program) const {
    return findFirst(collectPresets(), [=](const PresetEntry& preset) {
        return preset.getBank() == bank && preset.getProgram() == program;
    });
}

std::optional<PresetEntry> PresetManager::findPresetByName(const std::string& name) const {
    // The menu lists the root's own presets last, yet a name that sub-folders share with one of them means that one:
    // it is where the default preset is saved.
    const auto named = [&](const PresetEntry& preset) { return preset.getName() == name; };
    // One snapshot serves both searches, so a rescan in between cannot mix two trees.
    const auto scanned = getTree();
    if (auto own = findFirst(scanned->root.getPresets(), named))
        return own;
    return findFirst(scanned->collectPresets(), named);
}
