/*
 * Fixes the gate engine's dimensions at compile time, as one constant from which the numbering of
 * sources and targets follows. Changing a number of sets moves the indices of everything numbered
 * after it.
 */
#pragma once

#include "dynamics/Layout.h"

/// The layout of the gate's engine, which the six styles are compiled for: 736 parameters, 108 sources and
/// 405 targets. It builds just the modules that the styles use.
inline constexpr DynamicsEngine::Layout gateLayout = [] {
    DynamicsEngine::Layout layout;
    // Modules serve the first sets of their kind, so modules must not exceed sets.
    const auto provide = [&layout](ModuleKind kind, int sets, int modules) {
        layout.numSets[kind] = sets;
        layout.numModules[kind] = modules;
    };
    // The fixed parts are absent from moduleKinds, so their counts don't enter the index sums.
    provide(ModuleKind::input, 1, 1);
    provide(ModuleKind::mainThreshold, 1, 1);
    provide(ModuleKind::mainRatio, 1, 1);
    provide(ModuleKind::mainAttack, 1, 1);
    provide(ModuleKind::mainRelease, 1, 1);
    provide(ModuleKind::custom, 2, 2);
    provide(ModuleKind::filter, 6, 2);
    // A kind without modules keeps its place in the numbering: these six sets still take 12 target
    // indices.
    provide(ModuleKind::saturator, 6, 0);
    provide(ModuleKind::crossover, 6, 0);
    provide(ModuleKind::detector, 6, 3);
    provide(ModuleKind::converter, 6, 0);
    provide(ModuleKind::peakHold, 6, 1);
    provide(ModuleKind::averagingFilter, 6, 0);
    provide(ModuleKind::convolver, 6, 0);
    provide(ModuleKind::capacitor, 12, 4);
    provide(ModuleKind::transferCurve, 6, 1);
    provide(ModuleKind::mixer, 4, 1);
    provide(ModuleKind::binaryOperator, 6, 5);
    provide(ModuleKind::delay, 6, 0);
    provide(ModuleKind::constant, 6, 2);
    provide(ModuleKind::vca, 6, 1);

    // Slots add one level target each: 325 + 80 = 405.
    layout.numSlots = 80;
    layout.maxLookAheadMs = 10.0f;
    layout.maxHoldMs = 250.0f;
    layout.maxRmsWindowMs = 50.0f;
    layout.maxAveragingWindowMs = 50.0f;
    layout.maxDelayMs = 50.0f;
    layout.maxConvolverWindowMs = 50.0f;
    return layout;
}();
