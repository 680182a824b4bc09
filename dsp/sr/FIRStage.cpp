#include "dsp/sr/FIRStage.h"

#include "dsp/kernels/FilterKernels.h"

#include <algorithm>

namespace sr {

void FIRStage::configure(const FIRDesign& design, int longestInput) {
    taps.resize(design.length());
    std::ranges::copy(design.coefficients.span(), taps.data());
    history.setLength(longestInput + taps.size() - 1);
}

void FIRStage::decimate(const float* in, float* out, int numOut) {
    history.write(in, 2 * numOut);
    vectorFirDecimate2(history.end() - 2 * numOut, taps.data(), taps.size(), out, numOut);
}

void FIRStage::interpolate(const float* in, float* out, int numIn) {
    history.write(in, numIn);
    halfbandInterpolateKernel(history.end(), taps.data(), taps.size(), out, numIn);
}

} // namespace sr
