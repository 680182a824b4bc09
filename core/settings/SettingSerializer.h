#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Reads or writes named settings through the same calls, so one routine lists them for both directions:
///
///     showHelp = serializer.serializeBool("showHelp", showHelp, true);
///
/// A writer stores and returns the value. A reader returns what is stored, or the default when nothing of the right
/// type is. Failures are not reported.
class SettingSerializer {
public:
    virtual ~SettingSerializer() = default;

    virtual bool isWriting() const = 0;

    /// A reader leaves the list empty when nothing is stored.
    virtual void serializeBinary(const std::string& name, std::vector<std::uint8_t>& bytes) = 0;
    virtual bool serializeBool(const std::string& name, bool value, bool defaultValue);
    virtual double serializeDouble(const std::string& name, double value, double defaultValue);
    virtual int serializeInt(const std::string& name, int value, int defaultValue);
    virtual std::string serializeString(const std::string& name, const std::string& value,
                                        const std::string& defaultValue) = 0;
};

enum class RegistryRoot { currentUser, localMachine };

std::unique_ptr<SettingSerializer> createRegistryReader(const std::string& keyPath,
                                                        RegistryRoot root = RegistryRoot::currentUser);

/// Writes below the current user's root, and creates the key with its first value.
std::unique_ptr<SettingSerializer> createRegistryWriter(const std::string& keyPath);
