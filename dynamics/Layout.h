#pragma once

#include "dynamics/DynamicsEngine.h"

/// The size of an engine. The numbering of its parameters, sources and targets follows from it, so an algorithm
/// block fits only the layout that it was made for.
struct DynamicsEngine::Layout {
    /// How many convolvers an algorithm may put in the gain path of a VCA.
    int maxGainPathConvolvers = 0;

    /// The parameter sets of each kind.
    PerKind<int> numSets;

    /// The modules of each kind that every processor builds, for the first sets.
    PerKind<int> numModules;

    /// As many as a `ModulationSlotParameterSetList` has.
    int numSlots = 0;

    float maxLookAheadMs = 0.0f;
    float maxHoldMs = 0.0f;
    float maxRmsWindowMs = 0.0f;
    float maxAveragingWindowMs = 0.0f;
    float maxDelayMs = 0.0f;
    float maxConvolverWindowMs = 0.0f;

    /// By how much look-ahead delays the audio at a sample rate: the longest look-ahead, taken up to a multiple of
    /// four samples so that it divides by every oversampling factor.
    [[nodiscard]] int lookAheadSamples(float sampleRate) const;
};
