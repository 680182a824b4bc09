/*
 * One template runs all four scans, eight samples at a time and then singly, before folding the
 * lanes into one value; its parameters choose the direction and whether signs are dropped.
 */
#include "dsp/kernels/ScanKernels.h"

#include "dsp/kernels/Float4.h"

using simd::Float4;

namespace {

enum class Extreme { lowest, highest };
enum class Measure { value, magnitude };

template <Extreme extreme, Measure measure>
float scan(const float* samples, int count, float start) {
    // The sample goes first because min and max return their second operand when either is NaN, so
    // a NaN sample leaves the running extreme alone.
    const auto better = [](Float4 x, Float4 best) { return extreme == Extreme::highest ? max(x, best) : min(x, best); };
    const auto take = [&](Float4 x, Float4 best) { return better(measure == Measure::magnitude ? abs(x) : x, best); };

    // Two running values hide the latency of the comparison.
    Float4 best = start;
    Float4 second = start;
    int i = 0;
    for (; i + 2 * simd::lanes <= count; i += 2 * simd::lanes) {
        best = take(simd::load(samples + i), best);
        second = take(simd::load(samples + i + simd::lanes), second);
    }
    // A single sample fills all four lanes, so nothing past `count` is read: 11 samples take one
    // round of eight and three single steps.
    for (; i < count; ++i)
        best = take(samples[i], best);

    // The samples have already lost their sign where needed, so folding uses `better`, and `start`
    // keeps its own sign.
    best = better(second, best);
    best = better(_mm_movehl_ps(best.v, best.v), best);
    return better(_mm_shuffle_ps(best.v, best.v, 1), best).first();
}

} // namespace

float peakMagnitudeKernel(const float* samples, int count, float start) {
    return scan<Extreme::highest, Measure::magnitude>(samples, count, start);
}

float minMagnitudeKernel(const float* samples, int count, float start) {
    return scan<Extreme::lowest, Measure::magnitude>(samples, count, start);
}

float maxValueKernel(const float* samples, int count, float start) {
    return scan<Extreme::highest, Measure::value>(samples, count, start);
}

float minValueKernel(const float* samples, int count, float start) {
    return scan<Extreme::lowest, Measure::value>(samples, count, start);
}
