#pragma once

#include "framework/presets/PresetEntry.h"

#include <string>
#include <vector>

/// The picture of one folder of presets and of everything below it, in menu order.
///
/// Presets sort by name. Folders sort by their order prefix and then by name: "_2 Keys" shows as "Keys", and comes
/// before "_10 Drums" and before any folder without a prefix.
class PresetFolder {
public:
    static constexpr int orderWithoutPrefix = 10000;
    static constexpr int programsPerBank = 128;

    /// Scans `path` for files that end in `extension`, which includes its dot.
    PresetFolder(const std::string& path, std::string extension, int budgetMs);

    /// Rebuilds the lists from the disk. Folders that are met after `budgetMs` has passed appear, but empty.
    void scan(const std::string& newPath, int budgetMs);

    /// With a trailing separator, unless it is empty.
    const std::string& getPath() const { return path; }
    /// Without the order prefix.
    const std::string& getName() const { return name; }
    int getOrder() const { return order; }
    const std::vector<PresetFolder>& getFolders() const { return folders; }
    const std::vector<PresetEntry>& getPresets() const { return presets; }
    bool isEmpty() const { return folders.empty() && presets.empty(); }

    /// Appends the presets in menu order: those of the sub-folders, then the folder's own.
    void collectPresets(std::vector<PresetEntry>& list) const;

    /// Gives the presets MIDI numbers in menu order from `first` on, and returns the next free number.
    int numberPresets(int first);

private:
    void takeNameAndOrder();
    void scanPresets();

    std::string extension;
    std::string path;
    std::string name;
    int order = orderWithoutPrefix;
    std::vector<PresetFolder> folders;
    std::vector<PresetEntry> presets;
};
