/*
 * Builds a folder tree by recursion: constructing a folder scans it, which constructs its
 * sub-folders with the time that is left, sorts them, and then reads its own files. Collecting and
 * numbering walk the tree in the same order, sub-folders first, so the collected list runs in
 * ascending MIDI order.
 */
#include "framework/presets/PresetFolder.h"

#include "core/platform/FileEnumerator.h"
#include "core/platform/IntervalTimer.h"
#include "core/resources/Paths.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"

#include <algorithm>

namespace {

bool endsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && compareNoCase(text.substr(text.size() - end.size()), end) == 0;
}

} // namespace

PresetFolder::PresetFolder(const std::string& path, std::string extension, int budgetMs)
    : extension(std::move(extension)) {
    scan(path, budgetMs);
}

void PresetFolder::scan(const std::string& newPath, int budgetMs) {
    const IntervalTimer timer;
    path = ensureTrailingSeparator(newPath);
    folders.clear();
    presets.clear();
    // Done before the budget test, so that a folder met too late still has its name and its place
    // in the order.
    takeNameAndOrder();
    if (path.empty() || budgetMs < 1)
        return;

    for (const auto walk = createFileEnumerator(path + "*", FileEnumerator::Mode::folders); walk->next();) {
        if (const std::string folder = walk->getName(); folder != "." && folder != "..")
            folders.emplace_back(path + folder, extension, budgetMs - static_cast<int>(timer.getElapsed()));
    }
    std::ranges::stable_sort(folders, [](const PresetFolder& a, const PresetFolder& b) {
        return a.order != b.order ? a.order < b.order : compareNoCase(a.name, b.name) < 0;
    });
    // The budget is tested only on entering a folder, so this folder's own files are read even if
    // its sub-folders used up the time.
    scanPresets();
}

void PresetFolder::takeNameAndOrder() {
    name = fileNameFromPath(stripTrailingSeparator(path));
    order = orderWithoutPrefix;
    if (!name.starts_with('_'))
        return;

    const auto digitsEnd = std::find_if_not(name.begin() + 1, name.end(), isAsciiDigit);
    // For "_2 Keys" the digits give order 2 and the trimmed rest is "Keys". An underscore without
    // a number that parses gives order 0.
    order = parseInt(std::string_view(name.begin() + 1, digitsEnd)).value_or(0);
    // The view points into `name` itself, so the rest is copied to a new string before `name` is
    // replaced.
    name = std::string(trimStart(std::string_view(digitsEnd, name.end())));
}

void PresetFolder::scanPresets() {
    for (const auto walk = createFileEnumerator(path + "*" + extension, FileEnumerator::Mode::files); walk->next();) {
        // Windows also matches the pattern against short names, which lets "Kick.ovpbak" through.
        if (const std::string file = walk->getName(); endsWithNoCase(file, extension))
            presets.emplace_back(path + file);
    }
    std::ranges::stable_sort(presets, [](const PresetEntry& a, const PresetEntry& b) {
        return compareNoCase(a.getName(), b.getName()) < 0;
    });
}

void PresetFolder::collectPresets(std::vector<PresetEntry>& list) const {
    for (const PresetFolder& folder : folders)
        folder.collectPresets(list);
    list.insert(list.end(), presets.begin(), presets.end());
}

int PresetFolder::numberPresets(int first) {
    int next = first;
    for (PresetFolder& folder : folders)
        next = folder.numberPresets(next);
    for (PresetEntry& preset : presets) {
        // Number 130 becomes bank 1, program 2.
        preset.setMidiNumber(next / programsPerBank, next % programsPerBank);
        ++next;
    }
    return next;
}
