/*
 * Keeps settings in one map for the whole process, addressed by root, key path and value name.
 * Readers and writers are one class with a flag: the typed functions all go through exchange,
 * which stores the value when writing and then reads the entry back. What a writer stores is
 * therefore visible at once to other objects with the same address, until clearSettings empties
 * the map.
 */
#include "tests/support/StandInPlatform.h"

#include <mutex>
#include <tuple>
#include <variant>

namespace {

/// Typed like the registry: a value of another type counts as missing.
class SettingsInMemory final : public SettingSerializer {
public:
    SettingsInMemory(std::string keyPath, RegistryRoot root, bool writing)
        : keyPath(std::move(keyPath)), root(root), writing(writing) {}

    bool isWriting() const override { return writing; }

    void serializeBinary(const std::string& name, std::vector<std::uint8_t>& bytes) override {
        // The vector is both input and output: a reader finds it emptied when nothing fitting is
        // stored.
        bytes = exchange(name, bytes, {});
    }

    int serializeInt(const std::string& name, int value, int defaultValue) override {
        return exchange(name, value, defaultValue);
    }

    std::string serializeString(const std::string& name, const std::string& value,
                                const std::string& defaultValue) override {
        return exchange(name, value, defaultValue);
    }

    static void clear() {
        const std::lock_guard guard(mutex);
        values.clear();
    }

private:
    using Address = std::tuple<RegistryRoot, std::string, std::string>;
    using Value = std::variant<std::monostate, int, std::string, std::vector<std::uint8_t>>;

    // A writer gets its own value back. If "5" was stored as a string, reading it as an int with
    // default 3 gives 3.
    template <typename T>
    T exchange(const std::string& name, const T& value, const T& defaultValue) {
        const std::lock_guard guard(mutex);
        // A missing entry is added as monostate, which matches none of the types used here, so a
        // reader still gets the default.
        Value& stored = values[{root, keyPath, name}];
        if (writing)
            stored = value;
        return std::holds_alternative<T>(stored) ? std::get<T>(stored) : defaultValue;
    }

    // Static like the map, so that serializers on different threads exclude each other.
    static inline std::mutex mutex;
    static inline std::map<Address, Value> values;

    std::string keyPath;
    RegistryRoot root;
    bool writing;
};

} // namespace

void standIn::clearSettings() {
    SettingsInMemory::clear();
}

std::unique_ptr<SettingSerializer> standIn::settingsWriter(const std::string& keyPath, RegistryRoot root) {
    return std::make_unique<SettingsInMemory>(keyPath, root, true);
}

std::unique_ptr<SettingSerializer> createRegistryReader(const std::string& keyPath, RegistryRoot root) {
    return std::make_unique<SettingsInMemory>(keyPath, root, false);
}

std::unique_ptr<SettingSerializer> createRegistryWriter(const std::string& keyPath) {
    return standIn::settingsWriter(keyPath, RegistryRoot::currentUser);
}
