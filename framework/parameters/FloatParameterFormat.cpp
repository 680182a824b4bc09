#include "framework/parameters/FloatParameterFormat.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "framework/parameters/FloatPluginParameter.h"
#include "framework/parameters/ParameterUnits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

float identity(float x) {
    return x;
}

std::string_view withoutPrefix(std::string_view text, std::string_view prefix) {
    text = trimStart(text);
    return text.starts_with(prefix) ? trimStart(text.substr(prefix.size())) : text;
}

std::string_view firstWord(std::string_view text) {
    text = trim(text);
    return text.substr(0, text.find(' '));
}

} // namespace

FloatParameterFormat::FloatParameterFormat(const FloatPluginParameter& owner)
    : separator(" "), owner(owner), fromValueFunction(identity), toValueFunction(identity), toPlainFunction(identity),
      fromPlainFunction(identity) {}

void FloatParameterFormat::setValueCurve(MapFunction fromValue, MapFunction toValue) {
    fromValueFunction = fromValue;
    toValueFunction = toValue ? toValue : identity;
}

void FloatParameterFormat::setPlainCurve(MapFunction toPlain, MapFunction fromPlain) {
    toPlainFunction = toPlain;
    fromPlainFunction = fromPlain ? fromPlain : identity;
}

void FloatParameterFormat::setRange(float innerLow, float innerHigh) {
    scale = (innerHigh - innerLow) / (owner.getMax() - owner.getMin());
    offset = innerLow - owner.getMin() * scale;
}

void FloatParameterFormat::setUnit(const FloatPluginParameterUnit& newUnit) {
    unit = &newUnit;
    unitText = newUnit.getLabel();
    newUnit.configureFormat(*this);
}

void FloatParameterFormat::setUnitByName(std::string_view name) {
    unit = findParameterUnit(name);
    unitText = name;
}

std::string FloatParameterFormat::formatValueText(float value) const {
    const float plain = valueToPlain(value);
    std::string text = textFunction ? textFunction(plain) : formatNumber(plain, numberFormat);
    if (!unitText.empty())
        text += separator.get() + unitText;
    return text;
}

std::optional<float> FloatParameterFormat::parseValueText(std::string_view text) const {
    const std::string withDecimalPoints = replaceAll(std::string(text), ",", ".");
    std::string_view rest = withoutPrefix(withDecimalPoints, prefix.get());

    std::optional<float> plain;
    if (const std::optional<double> typed = consumeDouble(rest)) {
        if (std::isnan(*typed))
            return std::nullopt;
        const auto number = static_cast<float>(std::clamp<double>(*typed, -FLT_MAX, FLT_MAX));
        const std::string_view suffix = firstWord(rest);
        if (suffix == "%")
            return owner.clampToRange(owner.denormalize(number * 0.01f));
        plain = applySuffix(number, suffix);
    } else if (unit) {
        plain = unit->parseSpecialText(rest);
    }
    return plain ? std::optional(typedPlainToValue(*plain)) : std::nullopt;
}

std::optional<float> FloatParameterFormat::applySuffix(float number, std::string_view suffix) const {
    if (suffix.empty())
        return number;
    if (unit)
        return unit->convert(number, suffix);
    return compareNoCase(suffix, unitText) == 0 ? std::optional(number) : std::nullopt;
}

float FloatParameterFormat::typedPlainToValue(float plain) const {
    const auto [lowest, highest] = std::minmax({valueToPlain(owner.getMin()), valueToPlain(owner.getMax())});
    // Nobody types the minus sign into a threshold that only goes down from 0 dB.
    if (highest <= 0)
        plain = -std::abs(plain);
    return owner.clampToRange(plainToValue(std::clamp(plain, lowest, highest)));
}
