#include "dsp/filters/BiquadCascade.h"

#include <cmath>
#include <cstddef>
#include <emmintrin.h>

namespace {

/// A section of two cascades side by side.
struct CoefficientPair {
    __m128d b0, b1, b2, a1, a2;
};

/// A point of two cascades side by side.
struct HistoryPair {
    __m128d last, beforeLast;
};

using History = BiquadCascade::History<double>;

/// Takes one sample through every section. `Value` is a double or a vector of two.
template <std::size_t count, typename Section, typename Point, typename Value>
inline Value step(const std::array<Section, count>& sections, std::array<Point, count + 1>& points, Value x) {
#pragma GCC unroll 8
    for (std::size_t k = 0; k < count; ++k) {
        const Section& c = sections[k];
        // The terms that are known last come last, which keeps the feedback path short.
        const Value older = c.b1 * points[k].last + c.b2 * points[k].beforeLast - c.a2 * points[k + 1].beforeLast;
        const Value y = older + c.b0 * x - c.a1 * points[k + 1].last;
        points[k] = {x, points[k].last};
        x = y;
    }
    points[count] = {x, points[count].last};
    return x;
}

template <std::size_t count>
void runSingle(const BiquadCascade::Lane& lane, History* histories, int n) {
    std::array<BiquadCoefficients, count> sections;
    std::array<History, count + 1> points;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < count; ++k)
        sections[k] = lane.sections[k];
#pragma GCC unroll 9
    for (std::size_t k = 0; k <= count; ++k)
        points[k] = {histories[k].last, histories[k].beforeLast};

    for (int i = 0; i < n; ++i)
        lane.out[i] = static_cast<float>(step(sections, points, static_cast<double>(lane.in[i])));

#pragma GCC unroll 9
    for (std::size_t k = 0; k <= count; ++k)
        histories[k] = {points[k].last, points[k].beforeLast};
}

template <std::size_t count>
void runPair(const BiquadCascade::Lane& first, History* firstHistories, const BiquadCascade::Lane& second,
             History* secondHistories, int n) {
    std::array<CoefficientPair, count> sections;
    std::array<HistoryPair, count + 1> points;
    for (std::size_t k = 0; k < count; ++k) {
        const BiquadCoefficients& a = first.sections[k];
        const BiquadCoefficients& b = second.sections[k];
        sections[k] = {_mm_setr_pd(a.b0, b.b0), _mm_setr_pd(a.b1, b.b1), _mm_setr_pd(a.b2, b.b2),
                       _mm_setr_pd(a.a1, b.a1), _mm_setr_pd(a.a2, b.a2)};
    }
    for (std::size_t k = 0; k <= count; ++k) {
        points[k] = {_mm_setr_pd(firstHistories[k].last, secondHistories[k].last),
                     _mm_setr_pd(firstHistories[k].beforeLast, secondHistories[k].beforeLast)};
    }

    for (int i = 0; i < n; ++i) {
        const __m128d y = step(sections, points, _mm_setr_pd(first.in[i], second.in[i]));
        first.out[i] = static_cast<float>(y[0]);
        second.out[i] = static_cast<float>(y[1]);
    }

    for (std::size_t k = 0; k <= count; ++k) {
        firstHistories[k] = {points[k].last[0], points[k].beforeLast[0]};
        secondHistories[k] = {points[k].last[1], points[k].beforeLast[1]};
    }
}

// One loop per section count, so that each is unrolled with its memory in registers.
constexpr std::array singleLoops{runSingle<1>, runSingle<2>, runSingle<3>, runSingle<4>,
                                 runSingle<5>, runSingle<6>, runSingle<7>, runSingle<8>};
constexpr std::array pairLoops{runPair<1>, runPair<2>, runPair<3>, runPair<4>,
                               runPair<5>, runPair<6>, runPair<7>, runPair<8>};
static_assert(singleLoops.size() == BiquadCascade::maxSections && pairLoops.size() == BiquadCascade::maxSections);

} // namespace

void BiquadCascade::reset(double value) {
    histories.fill({value, value});
}

void BiquadCascade::clearIfNotFinite() {
    double sum = 0.0;
    for (const auto& [last, beforeLast] : histories)
        sum += last + beforeLast;
    if (!std::isfinite(sum))
        reset();
}

void BiquadCascade::process(std::span<const BiquadCoefficients> sections, const float* in, float* out, int n) {
    singleLoops[sections.size() - 1]({*this, sections, in, out}, histories.data(), n);
}

void BiquadCascade::processPair(const Lane& first, const Lane& second, int n) {
    if (first.sections.size() == second.sections.size()) {
        pairLoops[first.sections.size() - 1](first, first.cascade.histories.data(), second,
                                             second.cascade.histories.data(), n);
        return;
    }
    first.cascade.process(first.sections, first.in, first.out, n);
    second.cascade.process(second.sections, second.in, second.out, n);
}
