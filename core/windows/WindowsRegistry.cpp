#include "core/object/ScopeExit.h"
#include "core/settings/SettingSerializer.h"
#include "core/windows/WideText.h"

#include <cstring>
#include <optional>
#include <span>

#include <windows.h>

namespace {

// Each operation opens and closes the key: nothing is cached, so other instances and processes see changes at once.

class RegistryReader final : public SettingSerializer {
public:
    RegistryReader(const std::string& keyPath, HKEY root) : keyPath(utf8ToUtf16(keyPath)), root(root) {}

    bool isWriting() const override { return false; }

    void serializeBinary(const std::string& name, std::vector<std::uint8_t>& bytes) override {
        bytes = read(name, REG_BINARY).value_or(Bytes());
    }

    int serializeInt(const std::string& name, int /*value*/, int defaultValue) override {
        int stored = defaultValue;
        if (const auto bytes = read(name, REG_DWORD); bytes && bytes->size() == sizeof stored)
            std::memcpy(&stored, bytes->data(), sizeof stored);
        return stored;
    }

    std::string serializeString(const std::string& name, const std::string& /*value*/,
                                const std::string& defaultValue) override {
        const auto bytes = read(name, REG_SZ);
        if (!bytes)
            return defaultValue;
        return terminatedUtf16ToUtf8(
            {reinterpret_cast<const wchar_t*>(bytes->data()), bytes->size() / sizeof(wchar_t)});
    }

private:
    using Bytes = std::vector<std::uint8_t>;

    std::optional<Bytes> read(const std::string& name, DWORD wantedType) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        const ScopeExit close([key] { RegCloseKey(key); });

        const std::wstring wideName = utf8ToUtf16(name);
        Bytes bytes(sizeof(DWORD));
        DWORD type = REG_NONE;
        LSTATUS status = ERROR_MORE_DATA;
        while (status == ERROR_MORE_DATA) {
            auto size = static_cast<DWORD>(bytes.size());
            status = RegQueryValueExW(key, wideName.c_str(), nullptr, &type, bytes.data(), &size);
            bytes.resize(size);
        }
        if (status != ERROR_SUCCESS || type != wantedType)
            return std::nullopt;
        return bytes;
    }

    std::wstring keyPath;
    HKEY root;
};

class RegistryWriter final : public SettingSerializer {
public:
    explicit RegistryWriter(const std::string& keyPath) : keyPath(utf8ToUtf16(keyPath)) {}

    bool isWriting() const override { return true; }

    void serializeBinary(const std::string& name, std::vector<std::uint8_t>& bytes) override {
        write(name, REG_BINARY, std::as_bytes(std::span(bytes)));
    }

    int serializeInt(const std::string& name, int value, int /*defaultValue*/) override {
        write(name, REG_DWORD, std::as_bytes(std::span(&value, 1)));
        return value;
    }

    std::string serializeString(const std::string& name, const std::string& value,
                                const std::string& /*defaultValue*/) override {
        const std::wstring wide = utf8ToUtf16(value);
        write(name, REG_SZ, std::as_bytes(std::span(wide.c_str(), wide.size() + 1)));
        return value;
    }

private:
    void write(const std::string& name, DWORD type, std::span<const std::byte> bytes) const {
        const std::wstring wideName = utf8ToUtf16(name);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(key, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }

    std::wstring keyPath;
};

} // namespace

std::unique_ptr<SettingSerializer> createRegistryReader(const std::string& keyPath, RegistryRoot root) {
    return std::make_unique<RegistryReader>(keyPath, root == RegistryRoot::localMachine ? HKEY_LOCAL_MACHINE
                                                                                        : HKEY_CURRENT_USER);
}

std::unique_ptr<SettingSerializer> createRegistryWriter(const std::string& keyPath) {
    return std::make_unique<RegistryWriter>(keyPath);
}
