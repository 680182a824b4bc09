#pragma once

#include "core/object/Property.h"

#include <optional>
#include <string>
#include <string_view>

class FloatPluginParameter;
class FloatPluginParameterUnit;

/// Maps a float parameter's value to what the signal processing and the user get, and to and from text.
///
///     value --value curve--> --range--> inner value --plain curve--> plain value --format, unit--> text
///
/// A frequency knob that hands octaves to its filter and reads "387.30 Hz" in the middle:
///
///     format.setRange(log2Map(5), log2Map(30000));
///     format.setPlainCurve(exp2Map, log2Map);
///     format.setUnit(HzParameterUnit::instance());
class FloatParameterFormat {
public:
    using MapFunction = float (*)(float);
    using TextFunction = std::string (*)(float plain);

    explicit FloatParameterFormat(const FloatPluginParameter& owner);

    /// Stands between the number and the unit text; a blank at first.
    Property<std::string> separator;
    /// A text that a typed value may begin with.
    Property<std::string> prefix;

    /// The two functions are each other's inverse. A null inverse stands for the identity.
    void setValueCurve(MapFunction fromValue, MapFunction toValue);
    void setPlainCurve(MapFunction toPlain, MapFunction fromPlain);
    /// Maps the parameter's range, which must be set already and not be empty, linearly onto inner values.
    void setRange(float innerLow, float innerHigh);

    /// A format that `formatNumber` understands; "%.3f" at first.
    void setFormat(std::string_view format) { numberFormat = format; }
    /// Takes the place of the number format.
    void setTextFunction(TextFunction function) { textFunction = function; }
    /// Shows the unit's label, accepts its suffixes, and lets it adjust this format.
    void setUnit(const FloatPluginParameterUnit& newUnit);
    /// Shows `name` and accepts the suffixes of the listed unit of that name, if any. Adjusts nothing else.
    void setUnitByName(std::string_view name);

    const FloatPluginParameterUnit* getUnit() const { return unit; }
    const std::string& getUnitText() const { return unitText; }

    float valueToInner(float value) const { return fromValueFunction(value) * scale + offset; }
    float innerToValue(float inner) const { return toValueFunction((inner - offset) / scale); }
    float valueToPlain(float value) const { return toPlainFunction(valueToInner(value)); }
    float plainToValue(float plain) const { return innerToValue(fromPlainFunction(plain)); }

    std::string formatValueText(float value) const;
    /// Reads a plain number with an optional suffix ("1,5 s"), a position in the range ("50 %") or a unit's
    /// special text ("A4"). Numbers outside the range are clamped; anything else gives nothing.
    std::optional<float> parseValueText(std::string_view text) const;

private:
    std::optional<float> applySuffix(float number, std::string_view suffix) const;
    float typedPlainToValue(float plain) const;

    const FloatPluginParameter& owner;
    MapFunction fromValueFunction;
    MapFunction toValueFunction;
    float scale = 1;
    float offset = 0;
    MapFunction toPlainFunction;
    MapFunction fromPlainFunction;
    std::string numberFormat = "%.3f";
    TextFunction textFunction = nullptr;
    const FloatPluginParameterUnit* unit = nullptr;
    std::string unitText;
};
