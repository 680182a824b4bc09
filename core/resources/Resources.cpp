/*
 * Finds named bytes first in a process-wide table of live `ScopedResource`s, then in the module
 * itself. Each `ScopedResource` enters its own address in the table when it is made and takes it
 * out when it is destroyed. The table owns nothing, so its one lock covers both the search and the
 * use of the bytes found.
 */
#include "core/resources/Resources.h"

#include "core/platform/CriticalSection.h"
#include "core/platform/Module.h"
#include "core/resources/Paths.h"
#include "core/text/Strings.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

struct ResourceTable : LockedObject {
    /// The caller holds the lock for as long as it uses the bytes.
    std::optional<std::string_view> find(const std::string& name) const {
        const std::string title = stripExtension(name);
        // Searched from the back, so the newest of several entries with one title wins.
        const auto entry = std::find_if(entries.rbegin(), entries.rend(), [&](const ScopedResource* candidate) {
            return compareNoCase(candidate->title, title) == 0;
        });
        if (entry != entries.rend())
            return (*entry)->bytes;
        return findResource(name);
    }

    std::vector<const ScopedResource*> entries;
};

ResourceTable& table() {
    // Made on first use, so it is ready even for a `ScopedResource` that is a static object in
    // another file.
    static ResourceTable instance;
    return instance;
}

} // namespace

bool resourceExists(const std::string& name) {
    const ScopedLock guard(table().getLock());
    return table().find(name).has_value();
}

std::unique_ptr<std::istream> loadResource(const std::string& name) {
    const ScopedLock guard(table().getLock());
    const auto bytes = table().find(name);
    if (!bytes)
        throw EResource();
    // The copy is made under the lock; the stream may then outlive the entry.
    return std::make_unique<std::istringstream>(std::string(*bytes));
}

std::string highResolutionName(const std::string& name) {
    const std::string title = stripExtension(name);
    return title + "_2x" + name.substr(title.size());
}

ScopedResource::ScopedResource(const std::string& name, std::string bytes)
    : title(stripExtension(name)), bytes(std::move(bytes)) {
    const ScopedLock guard(table().getLock());
    table().entries.push_back(this);
}

ScopedResource::~ScopedResource() {
    const ScopedLock guard(table().getLock());
    // Erased by address, so an older entry of the same title shows again.
    std::erase(table().entries, this);
}
