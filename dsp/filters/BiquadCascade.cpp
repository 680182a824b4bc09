/*
 * Runs float samples through one to eight second-order sections in series, for one signal or for
 * two at once in the lanes of an SSE2 register. The section count picks a loop from a table. That
 * loop copies coefficients and histories into local arrays, calls step for each sample, and writes
 * the histories back so that the next call goes on where this one ended. Single and paired loops
 * share step, so both follow the same formula. Signals with different section counts run one after
 * the other.
 */
#include "dsp/filters/BiquadCascade.h"

#include <cmath>
#include <cstddef>
#include <emmintrin.h>

namespace {

/// Two doubles in one register: the same value of two cascades.
struct Double2 {
    __m128d v;

    double first() const { return _mm_cvtsd_f64(v); }
    // The intrinsic reads the low lane, so the high lane is copied down first.
    double second() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    friend Double2 operator+(Double2 a, Double2 b) { return {_mm_add_pd(a.v, b.v)}; }
    friend Double2 operator-(Double2 a, Double2 b) { return {_mm_sub_pd(a.v, b.v)}; }
    friend Double2 operator*(Double2 a, Double2 b) { return {_mm_mul_pd(a.v, b.v)}; }
};

// The first value goes into the low lane, where first() looks for it.
Double2 pairOf(double first, double second) {
    return {_mm_setr_pd(first, second)};
}

/// A section of two cascades side by side.
struct CoefficientPair {
    Double2 b0, b1, b2, a1, a2;
};

using History = BiquadCascade::History<double>;
using HistoryPair = BiquadCascade::History<Double2>;

/// Takes one sample through every section. `Value` is a double or a vector of two.
template <std::size_t count, typename Section, typename Point, typename Value>
inline Value step(const std::array<Section, count>& sections, std::array<Point, count + 1>& points, Value x) {
#pragma GCC unroll 8
    for (std::size_t k = 0; k < count; ++k) {
        const Section& c = sections[k];
        // The terms that are known last come last, which keeps the feedback path short.
        const Value older = c.b1 * points[k].last + c.b2 * points[k].beforeLast - c.a2 * points[k + 1].beforeLast;
        // With b0 = 1, a1 = -0.5 and the rest 0, the inputs 1, 0 give 1 and then 0 + 0.5 * 1 =
        // 0.5.
        const Value y = older + c.b0 * x - c.a1 * points[k + 1].last;
        // The shift has to wait until y is known, because older needs the two inputs before x.
        // Likewise points[k + 1] still holds this section's earlier outputs here; the next turn of
        // the loop shifts it.
        points[k] = {x, points[k].last};
        x = y;
    }
    // No section follows to store the last output as its input, so it is stored here.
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
    // A chain of count sections has count + 1 points. Histories beyond that are neither read nor
    // written.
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
        sections[k] = {pairOf(a.b0, b.b0), pairOf(a.b1, b.b1), pairOf(a.b2, b.b2), pairOf(a.a1, b.a1),
                       pairOf(a.a2, b.a2)};
    }
    for (std::size_t k = 0; k <= count; ++k) {
        points[k] = {pairOf(firstHistories[k].last, secondHistories[k].last),
                     pairOf(firstHistories[k].beforeLast, secondHistories[k].beforeLast)};
    }

    // Both inputs are read before either output is written, so each lane may work in place.
    for (int i = 0; i < n; ++i) {
        const Double2 y = step(sections, points, pairOf(first.in[i], second.in[i]));
        first.out[i] = static_cast<float>(y.first());
        second.out[i] = static_cast<float>(y.second());
    }

    for (std::size_t k = 0; k <= count; ++k) {
        firstHistories[k] = {points[k].last.first(), points[k].beforeLast.first()};
        secondHistories[k] = {points[k].last.second(), points[k].beforeLast.second()};
    }
}

// One loop per section count, so that each is unrolled with its memory in registers.
constexpr std::array singleLoops{runSingle<1>, runSingle<2>, runSingle<3>, runSingle<4>,
                                 runSingle<5>, runSingle<6>, runSingle<7>, runSingle<8>};
constexpr std::array pairLoops{runPair<1>, runPair<2>, runPair<3>, runPair<4>,
                               runPair<5>, runPair<6>, runPair<7>, runPair<8>};
// The section count less one is the index into both tables, so each needs exactly one entry per
// allowed count.
static_assert(singleLoops.size() == BiquadCascade::maxSections && pairLoops.size() == BiquadCascade::maxSections);

} // namespace

void BiquadCascade::reset(double value) {
    histories.fill({value, value});
}

// A NaN or an infinity survives addition, and opposite infinities add up to NaN, so one test of
// the sum covers the whole memory.
void BiquadCascade::clearIfNotFinite() {
    double sum = 0.0;
    for (const auto& [last, beforeLast] : histories)
        sum += last + beforeLast;
    if (!std::isfinite(sum))
        reset();
}

// The span must not be empty or longer than maxSections, since its size picks the loop without a
// check.
void BiquadCascade::process(std::span<const BiquadCoefficients> sections, const float* in, float* out, int n) {
    singleLoops[sections.size() - 1]({*this, sections, in, out}, histories.data(), n);
}

// The lanes need two different cascades: the paired loop works on copies of both histories and
// stores them one after the other at the end.
void BiquadCascade::processPair(const Lane& first, const Lane& second, int n) {
    if (first.sections.size() == second.sections.size()) {
        pairLoops[first.sections.size() - 1](first, first.cascade.histories.data(), second,
                                             second.cascade.histories.data(), n);
        return;
    }
    first.cascade.process(first.sections, first.in, first.out, n);
    second.cascade.process(second.sections, second.in, second.out, n);
}
