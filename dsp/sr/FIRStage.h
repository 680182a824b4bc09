#pragma once

#include "dsp/sr/FIRDesign.h"
#include "dsp/wave/HistoryBuffer.h"

namespace sr {

/// One doubling or halving of the rate. It keeps a copy of its taps, so a new design cannot pull them away.
class FIRStage {
public:
    /// Takes the taps and empties the history, which holds `longestInput` samples besides the filter's memory.
    /// Allocates only when the number of taps changes.
    void configure(const FIRDesign& design, int longestInput);

    void clear() { history.clear(); }

    /// Reads 2 x `numOut` samples. The design is the direct form. May run in place.
    void decimate(const float* in, float* out, int numOut);

    /// Writes 2 x `numIn` samples. The design is the polyphase form. May run in place.
    void interpolate(const float* in, float* out, int numIn);

private:
    HistoryBuffer history;
    AlignedFloatBuffer taps;
};

} // namespace sr
