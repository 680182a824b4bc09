#include "framework/parameters/ParameterUnits.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "dsp/math/Mapping.h"
#include "framework/parameters/FloatParameterFormat.h"

#include <vector>

namespace {

using Label = FloatPluginParameterUnit::Label;

constexpr Label frequencyLabels[] = {{"Hz"}, {"kHz", 1000}, {"k", 1000}};
constexpr Label millisecondLabels[] = {{"ms"}, {"sec", 1000}, {"s", 1000}};
constexpr Label secondLabels[] = {{"sec"}, {"s"}, {"ms", 0.001f}};
constexpr Label decibelLabels[] = {{"dB"}, {"x", 1, gainToDb}, {"*", 1, gainToDb}};
constexpr Label intervalLabels[] = {{"semitones"}, {"semitone"}, {"octaves", 12},  {"octave", 12}, {"oct", 12},
                                    {"notes"},     {"note"},     {"cents", 0.01f}, {"cent", 0.01f}};
constexpr Label percentLabels[] = {{"%"}};
constexpr Label ratioLabels[] = {{":1"}};
constexpr Label slopeLabels[] = {{"dB/oct"}};

std::vector<const FloatPluginParameterUnit*>& listedUnits() {
    static std::vector<const FloatPluginParameterUnit*> units{
        &HzParameterUnit::instance(), &MsParameterUnit::instance(),      &SecParameterUnit::instance(),
        &DBParameterUnit::instance(), &OctavesParameterUnit::instance(), &PercentParameterUnit::instance()};
    return units;
}

} // namespace

FreqParameterUnit::FreqParameterUnit() : FloatPluginParameterUnit(frequencyLabels) {}
DBParameterUnitBase::DBParameterUnitBase() : FloatPluginParameterUnit(decibelLabels) {}
MsParameterUnit::MsParameterUnit() : SharedParameterUnit(millisecondLabels) {}
SecParameterUnit::SecParameterUnit() : SharedParameterUnit(secondLabels) {}
OctavesParameterUnit::OctavesParameterUnit() : SharedParameterUnit(intervalLabels) {}
PercentParameterUnit::PercentParameterUnit() : SharedParameterUnit(percentLabels) {}
RatioParameterUnit::RatioParameterUnit() : SharedParameterUnit(ratioLabels) {}
SlopeParameterUnit::SlopeParameterUnit() : SharedParameterUnit(slopeLabels) {}

std::optional<float> FreqParameterUnit::parseSpecialText(std::string_view text) const {
    const std::optional<float> log2Hz = parseNoteName(text);
    return log2Hz ? std::optional(exp2Map(*log2Hz)) : std::nullopt;
}

void FreqParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setTextFunction(formatFrequency);
}

void ExpFreqParameterUnit::configureFormat(FloatParameterFormat& format) const {
    FreqParameterUnit::configureFormat(format);
    format.setPlainCurve(exp2Map, log2Map);
}

void DBParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setTextFunction(formatDecibelsSigned);
}

void DBRangeParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setFormat("%.2f");
}

void OctavesParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setPlainCurve(scaleBy12, scaleByTwelfth);
}

void PercentParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setFormat("*3f");
    format.separator = "";
}

void RatioParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setFormat("%.2f");
    format.separator = "";
}

void SlopeParameterUnit::configureFormat(FloatParameterFormat& format) const {
    format.setFormat("%.1f");
}

std::span<const FloatPluginParameterUnit* const> parameterUnitList() {
    return listedUnits();
}

void registerParameterUnit(const FloatPluginParameterUnit& unit) {
    listedUnits().push_back(&unit);
}

const FloatPluginParameterUnit* findParameterUnit(std::string_view name) {
    for (const FloatPluginParameterUnit* unit : parameterUnitList()) {
        if (compareNoCase(unit->getLabel(), name) == 0)
            return unit;
    }
    return nullptr;
}
