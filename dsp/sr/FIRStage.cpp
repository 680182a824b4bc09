/*
 * Halves or doubles the rate with one FIR filter over sample histories that last from block to
 * block. A configure call sets the taps and history lengths for one direction and has to come
 * before processing in that direction. Both directions put the whole input into the histories
 * before the kernel writes `out`, which is why the two may share memory.
 */
#include "dsp/sr/FIRStage.h"

#include "dsp/kernels/FilterKernels.h"
#include "dsp/kernels/Float4.h"

#include <algorithm>
#include <utility>

namespace {

/// even[i] = in[2i], odd[i] = in[2i + 1], for `count` pairs.
void deinterleave(const float* in, float* even, float* odd, int count) {
    int i = 0;
    for (; i + simd::lanes <= count; i += simd::lanes) {
        const __m128 first = _mm_loadu_ps(in + 2 * i);
        const __m128 second = _mm_loadu_ps(in + 2 * i + simd::lanes);
        // Lanes 0 and 2 of each vector: inputs 0 to 7 give 0, 2, 4, 6 here and 1, 3, 5, 7 on the
        // next line.
        _mm_storeu_ps(even + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(odd + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    }
    for (; i < count; ++i) {
        even[i] = in[2 * i];
        odd[i] = in[2 * i + 1];
    }
}

} // namespace

namespace sr {

void FIRStage::configureInterpolator(const FIRDesign& oddPhase, int longestInput) {
    taps.resize(oddPhase.length());
    std::ranges::copy(oddPhase.coefficients.span(), taps.data());
    // The first output of a block still reaches `taps.size() - 1` samples into the past.
    history.setLength(longestInput + taps.size() - 1);
    evenHistory.setLength(0);
}

void FIRStage::configureDecimator(const FIRDesign& oddPhase, int longestInput) {
    // The polyphase rows carry the interpolator's gain of 2; halving is exact.
    taps.resize(oddPhase.length());
    std::ranges::transform(oddPhase.coefficients.span(), taps.data(), [](float tap) { return tap * 0.5f; });
    // `longestInput` counts samples at the higher rate, and each history gets half of them. For
    // 256 inputs and 12 taps the lengths are 140 and 134; the even samples are only delayed to the
    // filter's centre, so they need less past.
    history.setLength(longestInput / 2 + taps.size());
    evenHistory.setLength(longestInput / 2 + taps.size() / 2);
}

void FIRStage::clear() {
    history.clear();
    evenHistory.clear();
}

bool FIRStage::hasSameStateAs(const FIRStage& other) const {
    const auto same = [](const HistoryBuffer& a, const HistoryBuffer& b) {
        // The form with four iterators compares lengths too, so histories of different sizes count
        // as different.
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    return same(history, other.history) && same(evenHistory, other.evenHistory);
}

// The taps are not copied, so both stages must already hold the same ones for their outputs to
// match.
void FIRStage::copyStateFrom(const FIRStage& other) {
    for (auto [to, from] : {std::pair{&history, &other.history}, {&evenHistory, &other.evenHistory}}) {
        to->clear();
        to->write(from->begin(), from->length());
    }
}

void FIRStage::decimate(const float* in, float* out, int numOut) {
    deinterleave(in, evenHistory.append(numOut), history.append(numOut), numOut);
    halfbandDecimateKernel(evenHistory.end(), history.end(), taps.data(), taps.size(), out, numOut);
}

void FIRStage::interpolate(const float* in, float* out, int numIn) {
    history.write(in, numIn);
    interpolateWritten(out, numIn);
}

void FIRStage::interpolateWritten(float* out, int numIn) {
    // The kernel gets only the end of the history, so all `numIn` samples must be in place before
    // this call.
    halfbandInterpolateKernel(history.end(), taps.data(), taps.size(), out, numIn);
}

} // namespace sr
