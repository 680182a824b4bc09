#pragma once

#include "dsp/sr/FIRDesign.h"
#include "dsp/wave/HistoryBuffer.h"

namespace sr {

/// One doubling or halving of the rate by a half-band filter. It keeps a copy of its taps, so a new design cannot
/// pull them away.
///
/// Both directions work on the odd phase alone, as `makePolyphase` gives it: the even phase of a half-band filter
/// is a delay. The phase is symmetric, so the two samples that share a tap are added first. Per sample at the higher
/// rate that is a quarter of a product for each tap of the phase.
class FIRStage {
public:
    /// Takes the taps and empties the history, which holds `longestInput` samples besides the filter's memory.
    /// Allocates when the number of taps or the longest input changes.
    void configureInterpolator(const FIRDesign& oddPhase, int longestInput);
    void configureDecimator(const FIRDesign& oddPhase, int longestInput);

    void clear();

    /// Whether the two would give the same output for the same input from here on: their histories are equal.
    [[nodiscard]] bool hasSameStateAs(const FIRStage& other) const;
    /// Takes over the history of a stage configured alike.
    void copyStateFrom(const FIRStage& other);

    /// Reads 2 x `numOut` samples. May run in place.
    void decimate(const float* in, float* out, int numOut);

    /// Writes 2 x `numIn` samples. May run in place.
    void interpolate(const float* in, float* out, int numIn);

    /// Where the next `numIn` samples to interpolate go, so that a stage before this one can write them straight into
    /// the history; `interpolateWritten` then doubles them.
    [[nodiscard]] float* inputToInterpolate(int numIn) { return history.append(numIn); }
    /// Writes 2 x `numIn` samples.
    void interpolateWritten(float* out, int numIn);

private:
    HistoryBuffer history; ///< The input when interpolating, and its odd samples when decimating.
    HistoryBuffer evenHistory;
    AlignedFloatBuffer taps;
};

} // namespace sr
