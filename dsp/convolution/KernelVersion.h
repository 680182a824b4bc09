#pragma once

#include "dsp/convolution/FFTStepper.h"

#include <cstdint>
#include <vector>

/// One state of a kernel, in the time domain and as the spectra of its partitions.
struct KernelVersion {
    AlignedFloatBuffer samples;
    int length = 0; ///< Of the samples that count.

    /// For every partition of the top level of the plan, then of its child, and so on.
    std::vector<FFTStepper> spectra;

    /// The position before which this version may still be in use and must not be overwritten.
    std::int64_t keepUntil = 0;
};
