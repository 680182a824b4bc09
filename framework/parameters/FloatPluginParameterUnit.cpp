#include "framework/parameters/FloatPluginParameterUnit.h"

#include "core/text/Strings.h"

std::optional<float> FloatPluginParameterUnit::convert(float number, std::string_view suffix) const {
    for (const Label& label : labels) {
        if (compareNoCase(label.text, suffix) == 0) {
            const float scaled = number * label.factor;
            return label.function ? label.function(scaled) : scaled;
        }
    }
    return std::nullopt;
}

std::optional<float> FloatPluginParameterUnit::parseSpecialText(std::string_view /*text*/) const {
    return std::nullopt;
}
