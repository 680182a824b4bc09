/*
 * Gives the modulation tests one small set of indices and writes it into a ModulationLayout.
 * Targets run from 0 without gaps: inputs and amounts alternate on 0 to 5, the knob has 6 and the
 * slot levels 7 to 86. Sources are the outputs 0 to 2, the knob 3 and the outside signals 4 and 5.
 */
#pragma once

#include "framework/modulation/ModulationLayout.h"

/// Three modules, each with a signal input, an amount and an output; a knob; and two signals from outside.
namespace test_layout {

inline constexpr int numModules = 3;
inline constexpr int numSlots = 80;
inline constexpr int none = ModulationLayout::none;

constexpr int inputOf(int module) {
    return 2 * module;
}
constexpr int amountOf(int module) {
    return 2 * module + 1;
}
inline constexpr int knobTarget = 2 * numModules;
constexpr int levelOf(int slot) {
    return knobTarget + 1 + slot;
}
// One past the last level, so 87; levelOf(numSlots) itself is no target.
inline constexpr int numTargets = levelOf(numSlots);

constexpr int outputOf(int module) {
    return module;
}
inline constexpr int knobSource = numModules;
inline constexpr int sharedSource = knobSource + 1;
inline constexpr int voiceSource = knobSource + 2;
inline constexpr int numSources = knobSource + 3;

enum SourceGroup { signalGroup, knobGroup };
enum TargetClass { inputClass, amountClass, levelClass };

/// Amounts and the knob run from -`amountLimit` to `amountLimit`, and take the knob `knobScale` times.
inline constexpr float amountLimit = 10;
inline constexpr float knobScale = 2;
inline constexpr float levelLimit = 4;

inline void write(ModulationLayout& layout) {
    layout.numSlots = numSlots;
    layout.firstLevelTarget = levelOf(0);
    // The sizes are set first, as the code below fills in entries by index.
    layout.resizeSources(numSources);
    layout.resizeTargets(numTargets);

    layout.getTarget(inputClass).audioRate = true;
    layout.getTarget(amountClass).minValue = -amountLimit;
    layout.getTarget(amountClass).maxValue = amountLimit;
    layout.getTarget(amountClass).addScale(knobGroup, knobScale);
    layout.getTarget(levelClass).maxValue = levelLimit;

    for (int module = 0; module < numModules; ++module) {
        // An output lists both targets of its own module.
        layout.getSource(outputOf(module)).addIndex(inputOf(module));
        layout.getSource(outputOf(module)).addIndex(amountOf(module));
        layout.mapTarget(inputOf(module), inputClass);
        layout.mapTarget(amountOf(module), amountClass);
    }
    layout.getSource(knobSource).group = knobGroup;
    // The knob's target shares the class of the amounts, and with it their limits and scale.
    layout.mapTarget(knobTarget, amountClass);
    for (int slot = 0; slot < numSlots; ++slot)
        layout.mapTarget(levelOf(slot), levelClass);
}

} // namespace test_layout
