// How the engine presents itself to the modulation matrix: what each source depends on, the range of each target,
// and the factors that turn the units of a source into those of a target.

#include "dsp/math/Mapping.h"
#include "dynamics/Layout.h"
#include "dynamics/parameters/ValueCurves.h"
#include "framework/modulation/ModulationLayout.h"

#include <initializer_list>

namespace {

// The enumerators are the matrix's class numbers: writeTargetClasses stores each description at
// its enumerator's value, and mapTargets hands the same value to mapTarget. Moving one is harmless
// as long as both sides go on using the enum.
enum class TargetClass {
    fraction,
    signal,
    threshold,
    mainRatio,
    ratio,
    knee,
    balance,
    seconds,
    smoothing,
    log2Hz,
    lookAheadMs,
    holdMs,
    rmsWindowMs,
    averagingWindowMs,
    delayMs,
    convolverWindowMs,
    constant,
    decibels,
    holdSeconds,
    drive,
    slotLevel,
};

// The count is taken from the last enumerator, so slotLevel has to stay at the end. A class added
// after it would escape this check.
static_assert(static_cast<int>(TargetClass::slotLevel) + 1 == ModulationLayout::numTargetClasses);

/// What a target class multiplies each group of sources by.
struct Scales {
    /// Leaves a group without a factor of its own, so that the class's width serves.
    static constexpr float none = 0.0f;

    // The rows in describeClasses fill these fields by position. Since all are floats, a changed
    // order would compile and give the factors to the wrong groups.
    float input;     ///< The audio and trigger inputs.
    float threshold; ///< The main threshold.
    float ratio;     ///< The main ratio.
    float time;      ///< The main attack and release.
    float custom;    ///< The two custom values.
    float audio;     ///< Filters, saturators and crossovers.
    float detector;
    float control; ///< Every module that shapes a control signal, and the constants.
    float mixer;
    float vca;

    // Picks the factor for a source group. The default covers the converter, peak hold, averaging
    // filter, convolver, capacitor, transfer curve, binary operator, delay and constant, and a
    // newly added kind would also land there unless it gets a case.
    [[nodiscard]] float of(ModuleKind group) const {
        switch (group) {
        case ModuleKind::input:
            return input;
        case ModuleKind::mainThreshold:
            return threshold;
        case ModuleKind::mainRatio:
            return ratio;
        case ModuleKind::mainAttack:
        case ModuleKind::mainRelease:
            return time;
        case ModuleKind::custom:
            return custom;
        case ModuleKind::filter:
        case ModuleKind::saturator:
        case ModuleKind::crossover:
            return audio;
        case ModuleKind::detector:
            return detector;
        case ModuleKind::mixer:
            return mixer;
        case ModuleKind::vca:
            return vca;
        default:
            return control;
        }
    }
};

// One row of the class table. The id says where the row goes in the layout, so the order of the
// rows has no effect.
struct ClassDescription {
    TargetClass id;
    float minimum;
    float maximum;
    float width;
    Scales scales;
};

auto describeClasses(const DynamicsEngine::Layout& layout) {
    using enum TargetClass;
    constexpr float none = Scales::none;
    constexpr float unit = 1.0f / 24; // A control signal of 24 (dB) sweeps a whole range.
    // The next factors follow the same rule of 24 for a full sweep: 24 gives 50 ms here, 10 s with
    // sec, 0.1 s with hold and 100 with level.
    constexpr float ms = 50.0f / 24;
    constexpr float sec = 10.0f / 24;
    constexpr float hold = 0.004166667f;
    constexpr float level = 100.0f / 24;
    const float lowest = log2Map(lowestFilterHz);
    const float highest = log2Map(highestFilterHz);
    // Frequencies are modulated as base-2 logarithms, so equal steps of a source are equal musical
    // intervals. A control signal of 24 crosses the whole span between the lowest and highest
    // filter frequency.
    const float span = highest - lowest;
    const float octave = span / 24;
    // Shared by the six classes in milliseconds. The main attack and release are in seconds, hence
    // their factor of 1000: an attack of 0.02 s adds 20 ms.
    constexpr Scales milliseconds{50, ms, 1, 1000, 50, 50, ms, ms, ms, 50};

    // The factors bring sources of different units to a comparable reach. In the fraction row, a
    // threshold of 60 gives 60 / 60 = 1, a ratio of 50 gives 0.02 * 50 = 1, and an attack of 10 s
    // gives 0.1 * 10 = 1. The time limits come from the layout, the same fields that size the
    // modules' buffers and windows in ModuleBuilder.
    return std::to_array<ClassDescription>({
        {fraction, 0, 1, 1, {1, 1.0f / 60, 0.02f, 0.1f, 1, 1, unit, unit, unit, 1}},
        {signal, 0, 0, 120, {1, 1, 0.48f, 2.4f, 24, 1, 1, 1, 1, 1}},
        {threshold, -60, 60, 120, {60, 1, 1.2f, 6, 60, 60, 2.5f, 1, 1, 1}},
        {mainRatio, 0, 100, 99, {50, 50.0f / 60, 1, 5, 50, 50, ms, ms, 50, 50}},
        {ratio, 1, 100, 99, {50, 50.0f / 60, 1, 5, 50, 50, ms, ms, ms, 50}},
        {knee, 0, 30, 30, {30, 1, 0.59999996f, 3, 30, 30, 1, 1, 1, 30}},
        {balance, -1, 1, 2, {2, 1.0f / 30, 0.04f, 0.2f, 2, 2, 2 * unit, 2 * unit, 2 * unit, 2}},
        {seconds, 0, 1000, 5, {10, sec, 0.2f, 1, 10, 10, sec, sec, sec, 10}},
        {smoothing, -1, 1, 1, {1, unit, 0.02f, 1, 1, 1, unit, unit, unit, 1}},
        {log2Hz,
         lowest,
         highest,
         span,
         {span, octave, 0.02f * span, 0.1f * span, span, span, octave, octave, octave, span}},
        {lookAheadMs, 0, layout.maxLookAheadMs, 50, milliseconds},
        {holdMs, 0, layout.maxHoldMs, 50, milliseconds},
        {rmsWindowMs, 0, layout.maxRmsWindowMs, 50, milliseconds},
        {averagingWindowMs, 0, layout.maxAveragingWindowMs, 50, milliseconds},
        {delayMs, 0, layout.maxDelayMs, 50, milliseconds},
        {convolverWindowMs, 0, layout.maxConvolverWindowMs, 50, milliseconds},
        {constant, -180, 180, 120, {60, 1, 1.2f, 6, 60, 60, 1, 1, 1, 60}},
        {decibels, 0, 180, 180, {180, 1, 3.6f, 18, 180, 180, 1, 1, 1, 180}},
        {holdSeconds, 0, 1, 0.1f, {0.1f, hold, 0.002f, 1, 0.1f, 0.1f, hold, hold, hold, 0.1f}},
        {drive, -36, 36, 72, {72, 1, 1.44f, 7.2f, 72, 72, 1, 1, 1, none}},
        {slotLevel, 0, 100, 100, {none, 5.0f / 3, 2, 10, none, 100, level, level, level, 100}},
    });
}

void writeClass(const ClassDescription& description, ModulationLayout::Target& target) {
    target.minValue = description.minimum;
    target.maxValue = description.maximum;
    target.width = description.width;
    // Signal is the one class marked as audio rate; the targets of the other classes are
    // parameters of a module or a main value.
    target.audioRate = description.id == TargetClass::signal;
    for (int group = 0; group < static_cast<int>(numModuleKinds); ++group) {
        // The exact comparison works because none is a literal zero that is copied and never
        // computed. It also means that a factor of zero can't be expressed: the group would fall
        // back to the class's width.
        if (const float scale = description.scales.of(static_cast<ModuleKind>(group)); scale != Scales::none)
            target.addScale(group, scale);
    }
}

// Gives each target its class by counting upwards, so the calls must follow the numbering of
// firstTargetIndex: the fixed targets, the module kinds in the order of moduleKinds, then the slot
// levels. One class too many or too few shifts all targets after it.
void mapTargets(const DynamicsEngine::Layout& layout, ModulationLayout& modulation) {
    using enum TargetClass;
    int next = 0;
    // Repeats a module's list of classes once for each set, and next runs on between the calls.
    // With six filter sets, the filters take 7 to 24 and the saturators start at 25.
    const auto append = [&](int repeats, std::initializer_list<TargetClass> classes) {
        for (int repeat = 0; repeat < repeats; ++repeat) {
            for (const TargetClass targetClass : classes)
                modulation.mapTarget(next++, static_cast<int>(targetClass));
        }
    };
    const PerKind<int>& sets = layout.numSets;
    // These are the seven entries of FixedTarget in order; attack and release share seconds, the
    // two custom values share fraction, and the output is a signal.
    append(1, {threshold, mainRatio, seconds, seconds, fraction, fraction, signal});
    append(sets[ModuleKind::filter], {signal, log2Hz, log2Hz});
    append(sets[ModuleKind::saturator], {signal, drive});
    append(sets[ModuleKind::crossover], {signal, log2Hz});
    // The classes follow DetectorTarget: link is a balance, and both hysteresis and limit are in
    // decibels.
    append(sets[ModuleKind::detector], {signal, rmsWindowMs, knee, balance, threshold, decibels, ratio, decibels});
    append(sets[ModuleKind::converter], {signal});
    append(sets[ModuleKind::peakHold], {signal, holdMs});
    append(sets[ModuleKind::averagingFilter], {signal, averagingWindowMs});
    append(sets[ModuleKind::convolver], {signal, convolverWindowMs, fraction, fraction, fraction});
    // After the input come time, curve and smoothing for the attack, the same three for the
    // release, then the hold. This matches CapacitorTarget.
    append(sets[ModuleKind::capacitor],
           {signal, seconds, fraction, smoothing, seconds, fraction, smoothing, holdSeconds});
    append(sets[ModuleKind::transferCurve], {signal, fraction});
    append(sets[ModuleKind::mixer], {signal, signal, balance});
    append(sets[ModuleKind::binaryOperator], {signal, signal});
    append(sets[ModuleKind::delay], {signal, delayMs});
    append(sets[ModuleKind::constant], {constant});
    append(sets[ModuleKind::vca], {signal, signal, lookAheadMs});
    // The slot levels must come last, since writeModulationLayout finds the first of them by
    // subtracting the number of slots from the number of targets.
    append(layout.numSlots, {slotLevel});
}

void writeSources(const DynamicsEngine::Layout& layout, ModulationLayout& modulation) {
    using enum ModuleKind;
    int next = 0;
    // These eight entries follow FixedSource. The audio and trigger inputs share one group and so
    // do the two custom values, which is why input and custom appear twice.
    for (const ModuleKind group : {input, input, mainThreshold, mainRatio, mainAttack, mainRelease, custom, custom})
        modulation.getSource(next++).group = static_cast<int>(group);
    // A main value's source carries its target, modulation included. Declared, a slot that feeds it back is held
    // off; unseen, it would have a module that the target's slots read run again inside its own block.
    for (int value = 0; value < numMainValues; ++value)
        modulation.getSource(firstMainSource + value).addIndex(value);

    for (const ModuleKindInfo& info : moduleKinds) {
        // Counts outputs rather than modules, and the division below finds the module again. With
        // two outputs per crossover, outputs 2 and 3 both belong to set 1 and list the same
        // targets.
        for (int output = 0; output < layout.numSets[info.kind] * info.numSources; ++output) {
            ModulationLayout::Source& source = modulation.getSource(next++);
            source.group = static_cast<int>(info.kind);
            const int firstTarget = DynamicsEngine::firstTargetIndex(layout, info.kind, output / info.numSources);
            for (int target = 0; target < info.numTargets(); ++target)
                source.addIndex(firstTarget + target);
        }
    }
}

} // namespace

// The sizes are set before the writers run, because these reach sources and targets by index. With
// the gate's layout there are 405 targets and 80 slots, so the level targets begin at 325.
void DynamicsEngine::writeModulationLayout(const Layout& layout, ModulationLayout& modulation) {
    modulation = {};
    modulation.numSlots = layout.numSlots;
    modulation.numTargets = numTargets(layout);
    modulation.firstLevelTarget = modulation.numTargets - layout.numSlots;
    modulation.resizeSources(numSources(layout));
    modulation.resizeTargets(modulation.numTargets);
    writeSources(layout, modulation);
    writeTargetClasses(layout, modulation);
}

// Needs a layout whose targets have already been sized. It leaves the sources alone and depends
// only on the engine's layout.
void DynamicsEngine::writeTargetClasses(const Layout& layout, ModulationLayout& modulation) {
    for (const ClassDescription& description : describeClasses(layout))
        writeClass(description, modulation.getTarget(static_cast<int>(description.id)));
    mapTargets(layout, modulation);
}
