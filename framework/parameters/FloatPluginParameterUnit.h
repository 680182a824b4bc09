#pragma once

#include <optional>
#include <span>
#include <string_view>

class FloatParameterFormat;

/// The unit of a float parameter: the label it shows, the suffixes that may be typed, and its way of printing.
///
/// Units are constants that any number of parameters share; ParameterUnits.h has them.
class FloatPluginParameterUnit {
public:
    /// A number typed with this label is multiplied by `factor`, then passed through `function` if there is one.
    struct Label {
        std::string_view text;
        float factor = 1;
        float (*function)(float) = nullptr;
    };

    FloatPluginParameterUnit(const FloatPluginParameterUnit&) = delete;
    FloatPluginParameterUnit& operator=(const FloatPluginParameterUnit&) = delete;

    /// The primary label, shown behind every value.
    std::string_view getLabel() const { return labels.front().text; }

    /// The plain value of a number typed with `suffix`, in any case; nothing when that is none of the labels.
    std::optional<float> convert(float number, std::string_view suffix) const;

    /// The plain value of a text that holds no number, such as a note name.
    virtual std::optional<float> parseSpecialText(std::string_view text) const;

    virtual void configureFormat(FloatParameterFormat& /*format*/) const {}

protected:
    /// The labels are borrowed; the first is the primary one.
    explicit FloatPluginParameterUnit(std::span<const Label> labels) : labels(labels) {}
    ~FloatPluginParameterUnit() = default;

private:
    std::span<const Label> labels;
};
