/*
 * Fills the tables that transforms of one size read: the bit-reversed order, the twiddle factors,
 * the window and the cost of the passes. The bit-reversal table also carries the size, so it is
 * filled before the loops that call `size()`. A new size rebuilds everything, a new window only
 * the window and its scale.
 */
#include "dsp/convolution/FFT.h"

#include "dsp/kernels/Float4.h"
#include "dsp/math/Bessel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

/// From this pass on a butterfly's operands lie too far apart to share the cache.
constexpr int firstSlowPass = 10;

/// Kaiser and Schafer's fit of the window's parameter to the attenuation of its side lobes.
double kaiserBeta(double attenuationDb) {
    constexpr double rectangularDb = 13.26;
    if (attenuationDb >= 60.0)
        return 0.12438 * attenuationDb + 0.783594;
    // At 13.26 dB or less the excess is 0, so beta is 0 and the Kaiser window is all ones.
    const double excess = std::max(attenuationDb - rectangularDb, 0.0);
    return 0.76609 * std::pow(excess, 0.4) + 0.09834 * excess;
}

/// `phase` runs from 0 to just below 1, which makes the windows periodic.
double windowValue(FFT::Window type, double beta, double phase) {
    switch (type) {
    case FFT::Window::hann:
        return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase);
    case FFT::Window::hamming:
        return 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * phase);
    case FFT::Window::kaiser:
        return besselI0(2.0 * beta * std::sqrt(phase * (1.0 - phase))) / besselI0(beta);
    case FFT::Window::rectangular:
        break;
    }
    return 1.0;
}

} // namespace

void FFT::initialize(int requestedSize) {
    // A request of 1000 gives 1024, and one of 0 or less gives 8.
    const unsigned newSize = std::bit_ceil(static_cast<unsigned>(std::max(requestedSize, minSize)));
    if (newSize == bitReverse_.size())
        return;
    log2Size_ = std::countr_zero(newSize);

    bitReverse_.assign(newSize, 0);
    // Entry i follows from entry i / 2: at size 8, entry 3 is 4 / 2 + 4 = 6, so 011 becomes 110.
    for (int i = 1; i < size(); ++i)
        bitReverse_[i] = bitReverse_[i / 2] / 2 + (i % 2) * (size() / 2);

    totalCost_ = 0;
    for (int pass = 1; pass < log2Size_; ++pass)
        totalCost_ += passCost(pass);

    buildTwiddles();
    buildWindow();
}

void FFT::setWindow(Window type, float attenuationDb) {
    windowType = type;
    windowAttenuationDb = attenuationDb;
    buildWindow();
}

int FFT::passCost(int pass) const {
    if (pass == 1)
        return 3 * size(); // It gathers its input from all over the buffer.
    return pass >= firstSlowPass ? 2 * size() : size();
}

void FFT::buildTwiddles() {
    twiddles_.resize(size());
    for (int span = simd::lanes; span <= size() / 4; span *= 2) {
        for (int i = 0; i < span; ++i) {
            const double angle = i * std::numbers::pi / (2 * span);
            // A table takes 2 `span` floats, so the one for span 8 starts at 8. There i = 5 has
            // its sine at 8 + 9 and its cosine four further on.
            const int sineIndex = twiddleOffset(span) + 2 * i - i % simd::lanes;
            twiddles_[sineIndex] = static_cast<float>(std::sin(angle));
            twiddles_[sineIndex + simd::lanes] = static_cast<float>(std::cos(angle));
        }
    }
}

void FFT::buildWindow() {
    const double beta = kaiserBeta(windowAttenuationDb);
    window_.resize(bitReverse_.size());
    for (int i = 0; i < size(); ++i)
        window_[i] = static_cast<float>(windowValue(windowType, beta, static_cast<double>(i) / size()));
    // A sine of amplitude A peaks at A times half the window's sum, which this undoes.
    windowScale_ = static_cast<float>(2.0 / std::accumulate(window_.begin(), window_.end(), 0.0));
}
