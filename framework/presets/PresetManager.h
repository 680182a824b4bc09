#pragma once

#include "core/platform/CriticalSection.h"
#include "framework/presets/PresetFolder.h"

#include <memory>
#include <optional>

/// Keeps the tree of preset files below one root folder, numbered for MIDI program changes.
///
/// Instances on different threads share it. A scan builds a new tree and never touches the old one, so a tree that a
/// caller holds stays whole, even across a menu or a dialog:
///
///     const auto tree = manager.getTree();
///     fillMenu(tree->root);
class PresetManager {
public:
    struct Tree {
        PresetFolder root;
        std::vector<PresetFolder> extraFolders; ///< Listed and numbered after the root.
        int rootCount = 0;                      ///< How many presets lie below the root.

        /// Every preset, in menu order.
        std::vector<PresetEntry> collectPresets() const;
    };

    static constexpr int scanBudgetMs = 2500;

    /// Starts with an empty path, and so an empty tree. `extension` includes its dot.
    explicit PresetManager(std::string extension, std::vector<std::string> extraFolderPaths = {});

    /// Makes `rootPath` the root, scans it and numbers the presets.
    void rescan(const std::string& rootPath);
    void rescan();

    std::shared_ptr<const Tree> getTree() const;
    /// The root's path, with a trailing separator.
    std::string getPath() const { return getTree()->root.getPath(); }
    const std::string& getExtension() const { return extension; }

    std::vector<PresetEntry> collectPresets() const { return getTree()->collectPresets(); }
    std::optional<PresetEntry> findPresetByProgram(int bank, int program) const;
    /// One of the root's own, or else the first in menu order. Letter case counts.
    std::optional<PresetEntry> findPresetByName(const std::string& name) const;

private:
    const std::string extension;
    const std::vector<std::string> extraFolderPaths;
    /// One scan at a time, or a slow one of the old root could replace the tree of the new. Readers do not wait for it.
    std::unique_ptr<CriticalSection> scanLock = createCriticalSection();
    std::unique_ptr<CriticalSection> lock = createCriticalSection();
    std::shared_ptr<const Tree> tree; ///< The pointer is guarded by `lock`.
};
