#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

/// What the dynamics engine is made of: its fixed parts, then the kinds of module. The numbers double
/// as the source groups of the modulation matrix.
enum class ModuleKind {
    input,
    mainThreshold,
    mainRatio,
    mainAttack,
    mainRelease,
    custom,
    filter,
    saturator,
    crossover,
    detector,
    converter,
    peakHold,
    averagingFilter,
    convolver,
    capacitor,
    transferCurve,
    mixer,
    binaryOperator,
    delay,
    constant,
    vca,
};

inline constexpr std::size_t numModuleKinds = static_cast<std::size_t>(ModuleKind::vca) + 1;

/// One value for each ModuleKind.
template <typename T>
struct PerKind {
    constexpr T& operator[](ModuleKind kind) { return values[static_cast<std::size_t>(kind)]; }
    constexpr const T& operator[](ModuleKind kind) const { return values[static_cast<std::size_t>(kind)]; }

    std::array<T, numModuleKinds> values{};
};

/// The sources that every layout starts with.
enum class FixedSource {
    audioInput,
    triggerInput,
    mainThreshold,
    mainRatio,
    mainAttack,
    mainRelease,
    custom1,
    custom2,
};

/// The targets that every layout starts with. All but the last are the main values: each has a
/// parameter, and a source that carries its modulated value.
enum class FixedTarget { mainThreshold, mainRatio, mainAttack, mainRelease, custom1, custom2, output };

inline constexpr int numFixedSources = static_cast<int>(FixedSource::custom2) + 1;
inline constexpr int numFixedTargets = static_cast<int>(FixedTarget::output) + 1;
inline constexpr int numMainValues = static_cast<int>(FixedTarget::output);
inline constexpr int firstMainSource = static_cast<int>(FixedSource::mainThreshold);

/// The names of the main values, shared by their parameters, targets and sources.
inline constexpr std::array<std::string_view, numMainValues> mainValueNames{
    "Main Threshold", "Main Ratio", "Main Attack", "Main Release", "Custom 1", "Custom 2"};

// The targets of one module, in the order in which they are numbered.
enum class FilterTarget { input, highPassFreq, lowPassFreq };
enum class SaturatorTarget { input, drive };
enum class CrossoverTarget { input, frequency };
enum class DetectorTarget { input, rmsWindow, knee, link, threshold, hysteresis, ratio, limit };
enum class ConverterTarget { input };
enum class PeakHoldTarget { input, hold };
enum class AveragingFilterTarget { input, windowSize };
enum class ConvolverTarget { input, windowSize, smoothing, offset, power };
enum class CapacitorTarget {
    input,
    attack,
    attackCurve,
    attackSmoothing,
    release,
    releaseCurve,
    releaseSmoothing,
    hold,
};
enum class TransferCurveTarget { input, strength };
enum class MixerTarget { input1, input2, mix };
enum class OperatorTarget { input1, input2 };
enum class DelayTarget { input, delay };
enum class ConstantTarget { value };
enum class VCATarget { input, gainChange, lookAhead };

/// The matrix's indices of one module's targets.
struct ModuleTargets {
    int first = 0;

    template <typename Target>
    constexpr int operator[](Target target) const {
        static_assert(std::is_enum_v<Target>);
        return first + static_cast<int>(target);
    }
};

/// What the modules of one kind have in common.
struct ModuleKindInfo {
    constexpr ModuleKindInfo(ModuleKind kind, std::string_view sourceName, std::string_view targetTag,
                             std::string_view targetNames, int numSources = 1)
        : kind(kind), sourceName(sourceName), targetTag(targetTag), targetNames(targetNames), numSources(numSources),
          targetCount(1 + static_cast<int>(std::count(targetNames.begin(), targetNames.end(), ','))) {}

    ModuleKind kind;
    std::string_view sourceName;
    std::string_view targetTag;
    std::string_view targetNames; ///< Comma-separated.
    int numSources;

    /// Counted when the table is built, since the audio thread numbers targets while it compares linked channels.
    [[nodiscard]] constexpr int numTargets() const { return targetCount; }

private:
    int targetCount;
};

/// The kinds of module proper, in the order in which everything about them is numbered.
inline constexpr auto moduleKinds = std::to_array<ModuleKindInfo>({
    {ModuleKind::filter, "Filter Set", "Fil", "Input,High Pass Freq,Low Pass Freq"},
    {ModuleKind::saturator, "Saturator", "Sat", "Input,Drive"},
    {ModuleKind::crossover, "Crossover", "Crs", "Input,Frequency", 2},
    {ModuleKind::detector, "Detector", "Det", "Input,RMS Window,Knee,Link,Threshold,Hysteresis,Ratio,Limit"},
    {ModuleKind::converter, "Converter", "Cvr", "Input"},
    {ModuleKind::peakHold, "PeakHold", "PkH", "Input,Hold"},
    {ModuleKind::averagingFilter, "AveragingFilter", "Avg", "Input,Window Size"},
    {ModuleKind::convolver, "Convolver", "Cvl", "Input,Window Size,Smoothing,Offset,Power"},
    {ModuleKind::capacitor, "Capacitor", "Cap",
     "Input,Attack,Attack Curve,Attack Smoothing,Release,Release Curve,Release Smoothing,Hold"},
    {ModuleKind::transferCurve, "TransferCurve", "TrC", "Input,Strength"},
    {ModuleKind::mixer, "Mixer", "Mix", "Input 1,Input 2,Mix"},
    {ModuleKind::binaryOperator, "Operator", "Opr", "Input 1,Input 2"},
    {ModuleKind::delay, "Delay", "Dly", "Input,Delay"},
    {ModuleKind::constant, "Constant", "Con", "Value"},
    {ModuleKind::vca, "VCA", "VCA", "Input,Gain Change,Look-ahead"},
});

/// A kind's place in `moduleKinds`; the fixed parts have none.
constexpr std::size_t positionOf(ModuleKind kind) {
    return static_cast<std::size_t>(kind) - static_cast<std::size_t>(moduleKinds.front().kind);
}

constexpr const ModuleKindInfo& infoOf(ModuleKind kind) {
    return moduleKinds.at(positionOf(kind));
}
