/*
 * Carries bools as the integers 0 and 1, and integers and doubles as text, so a concrete
 * serializer need only supply strings and binary data.
 */
#include "core/settings/SettingSerializer.h"

#include "core/text/NumberText.h"

bool SettingSerializer::serializeBool(const std::string& name, bool value, bool defaultValue) {
    return serializeInt(name, value ? 1 : 0, defaultValue ? 1 : 0) != 0;
}

double SettingSerializer::serializeDouble(const std::string& name, double value, double defaultValue) {
    constexpr std::string_view format = "%.15g";
    const std::string text = serializeString(name, formatNumber(value, format), formatNumber(defaultValue, format));
    std::string_view rest = text;
    const auto stored = consumeDouble(rest);
    // Text left over after the number voids it: "1.5x" gives the default, not 1.5.
    return stored && rest.empty() ? *stored : defaultValue;
}

int SettingSerializer::serializeInt(const std::string& name, int value, int defaultValue) {
    return parseInt(serializeString(name, formatInt(value), formatInt(defaultValue))).value_or(defaultValue);
}
