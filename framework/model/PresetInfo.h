#pragma once

#include "core/platform/CriticalSection.h"
#include "framework/model/GenericPlugin.h"

/// Which preset is current, and whether it has been changed since.
///
/// Any thread may use it, but the audio thread only the modified flag, which takes no lock. The editor learns of
/// changes from the model's events.
class GenericPlugin::PresetInfo final : private LockedObject {
public:
    struct Value {
        std::string name;
        std::string path; ///< Empty when the preset has no file.
        bool modified = false;

        bool operator==(const Value&) const = default;
    };

    Value get() const {
        const ScopedLock hold(getLock());
        return {name, path, modified};
    }

    std::string getName() const { return get().name; }
    std::string getPath() const { return get().path; }

    void setNameAndPath(std::string newName, std::string newPath) {
        const ScopedLock hold(getLock());
        name = std::move(newName);
        path = std::move(newPath);
    }

    bool isModified() const { return modified; }
    void setModified(bool isChanged) { modified = isChanged; }

private:
    std::string name;
    std::string path;
    std::atomic<bool> modified{false};
};
