#include "dsp/kernels/DynamicsKernels.h"

#include "dsp/kernels/VectorMath.h"
#include "dsp/kernels/WideVectors.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

using simd::Float4;
using simd::lanes;

namespace {

/// The share of an overshoot that a compression ratio takes away.
inline Float4 slope(Float4 ratio) {
    return select(ratio < infiniteRatio, 1.0f - 1.0f / ratio, 1.0f);
}

[[gnu::always_inline]] inline Float4 removedFraction(Float4 reductionDb) {
    return 1.0f - simd::dbToGain(-reductionDb);
}

[[gnu::always_inline]] inline Float4 kneeReduction(Float4 levelDb, Float4 thresholdDb, Float4 kneeDb, Float4 ratio,
                                                   Float4 limitDb) {
    const Float4 over = levelDb - thresholdDb;
    const Float4 halfKnee = kneeDb * 0.5f;
    const Float4 inKnee = (abs(over) <= halfKnee) & (kneeDb > FLT_EPSILON);
    const Float4 depth = (over + halfKnee) / kneeDb;
    return clamp(select(inKnee, depth * depth * halfKnee, over) * slope(ratio), 0.0f, limitDb);
}

/// The lanes in which an expander is closed, as bits. Closing travels along the lanes below the threshold just
/// as a carry travels through a sum, so one addition steps through four samples.
inline int closedLanes(int belowThreshold, int pastHysteresis, int closedBefore) {
    const int closing = belowThreshold & pastHysteresis;
    return ((belowThreshold + closing + closedBefore) ^ belowThreshold ^ closing) >> 1;
}

inline Float4 maskOfBits(int laneBits) {
    const __m128i weights = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(laneBits), weights), weights));
}

/// `levelDb` may be `out`.
void expand(const float* levelDb, const float* thresholdDb, const float* ratio, const float* limitDb,
            float hysteresisDb, float kneeDb, bool& open, float* out, int count) {
    const float knee = std::max(kneeDb, 0.0f);
    const float curvature = knee >= FLT_MIN ? 0.5f / knee : 0.0f;
    int closed = open ? 0 : 1;
    constexpr int allLanes = (1 << lanes) - 1;
    for (int i = 0; i < count; i += lanes) {
        const Float4 under = simd::load(thresholdDb + i) - simd::load(levelDb + i);
        // A level that is no number passes neither test, so the lane keeps the state of the lane before.
        const int notAbove = ~bits(under < 0.0f) & allLanes;
        const int closedBits = closedLanes(notAbove, bits(under > hysteresisDb), closed);
        closed = (closedBits >> (std::min(count - i, lanes) - 1)) & 1;

        const Float4 bent = select(under <= knee, under * under * curvature, under - knee * 0.5f);
        const Float4 reduction = maskOfBits(closedBits) & (bent * (simd::load(ratio + i) - 1.0f));
        // The limit first, so that a closed lane without a level takes the whole of it.
        store(out + i, max(min(reduction, simd::load(limitDb + i)), 0.0f));
    }
    open = closed == 0;
}

[[gnu::always_inline]] inline Float4 envelopeCoefficients(Float4 samples) {
    const Float4 exponent = -std::numbers::ln10_v<float> / samples;
    // Times of seven samples and more, as all but the shortest are, need no range reduction.
    const Float4 power =
        simd::all(exponent >= -largestArgumentNearZero) ? vectorExpNearZero(exponent) : vectorExp(exponent);
    return select(samples > FLT_EPSILON, 1.0f - power, 1.0f);
}

/// The coefficients of one group of four, recomputed only when its times differ from those of the group before.
class CoefficientCache {
public:
    [[gnu::always_inline]] Float4 update(Float4 newTimes, float timeScale) {
        if (any(notEqual(newTimes, times))) {
            times = newTimes;
            coefficients = envelopeCoefficients(times * timeScale);
        }
        return coefficients;
    }

private:
    Float4 times = 0.0f;
    Float4 coefficients = 1.0f;
};

#ifdef NOCTA_WIDE_VECTORS
/// `envelopeCoefficients` eight lanes wide, by the same operations lane by lane.
[[gnu::target("avx"), gnu::always_inline]] inline __m256 wideEnvelopeCoefficients(__m256 samples) {
    const __m256 exponent = _mm256_div_ps(_mm256_set1_ps(-std::numbers::ln10_v<float>), samples);
    const __m256 nearZero = _mm256_cmp_ps(exponent, _mm256_set1_ps(-largestArgumentNearZero), _CMP_GE_OQ);
    if (_mm256_movemask_ps(nearZero) != 0xff) {
        const Float4 low = envelopeCoefficients(Float4{_mm256_castps256_ps128(samples)});
        const Float4 high = envelopeCoefficients(Float4{_mm256_extractf128_ps(samples, 1)});
        return _mm256_insertf128_ps(_mm256_castps128_ps256(low.v), high.v, 1);
    }
    // `simd::expOfReduced`.
    __m256 tail = _mm256_set1_ps(simd::expTail[0]);
    for (std::size_t k = 1; k < simd::expTail.size(); ++k)
        tail = _mm256_add_ps(_mm256_mul_ps(tail, exponent), _mm256_set1_ps(simd::expTail[k]));
    const __m256 power = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(tail, _mm256_mul_ps(exponent, exponent)), exponent),
                                       _mm256_set1_ps(1.0f));
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 longEnough = _mm256_cmp_ps(samples, _mm256_set1_ps(FLT_EPSILON), _CMP_GT_OQ);
    // A select by masks: GCC turns `_mm256_blendv_ps` into a test of each lane's sign, which AVX without AVX2 can
    // only do one lane at a time, with a branch for each.
    return _mm256_or_ps(_mm256_and_ps(longEnough, _mm256_sub_ps(one, power)), _mm256_andnot_ps(longEnough, one));
}

/// The coefficients of `count` times, at least eight, in groups of eight; returns how many it wrote. A group is
/// recomputed only when its times differ from the group before.
[[gnu::target("avx")]] int fillWideEnvelopeCoefficients(const float* times, float timeScale, float* out, int count) {
    constexpr int wide = 2 * lanes;
    __m256 groupTimes = _mm256_loadu_ps(times);
    __m256 coefficients = wideEnvelopeCoefficients(_mm256_mul_ps(groupTimes, _mm256_set1_ps(timeScale)));
    _mm256_storeu_ps(out, coefficients);
    int i = wide;
    for (; i + wide <= count; i += wide) {
        const __m256 newTimes = _mm256_loadu_ps(times + i);
        if (_mm256_movemask_ps(_mm256_cmp_ps(newTimes, groupTimes, _CMP_NEQ_UQ)) != 0) {
            groupTimes = newTimes;
            coefficients = wideEnvelopeCoefficients(_mm256_mul_ps(groupTimes, _mm256_set1_ps(timeScale)));
        }
        _mm256_storeu_ps(out + i, coefficients);
    }
    return i;
}
#endif

/// The coefficients of `count` times, written up to whole groups of four.
void fillEnvelopeCoefficients(const float* times, float timeScale, float* out, int count) {
    int i = 0;
#ifdef NOCTA_WIDE_VECTORS
    if (hasWideVectors && count >= 2 * lanes)
        i = fillWideEnvelopeCoefficients(times, timeScale, out, count);
#endif
    CoefficientCache cache;
    for (; i < count; i += lanes)
        store(out + i, cache.update(simd::load(times + i), timeScale));
}

/// Adding and taking away a small number flushes a decay long before it turns denormal.
double carriedState(double envelope) {
    constexpr double flush = 1e-16;
    return std::isfinite(envelope) ? (envelope + flush) - flush : 0.0;
}

/// A step is the larger of two straight lines over the envelope, or the smaller if release is the faster. Two steps
/// are then the `pick` of three lines, which halves the chain of operations that wait for each other.
template <typename Pick>
double followInPairs(const float* in, double attack, double release, float* out, double y, int count, Pick pick) {
    const double keepA = 1.0 - attack;
    const double keepR = 1.0 - release;
    const auto step = [&](double x) { return pick(y * keepA + x * attack, y * keepR + x * release); };
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const double first = in[i];
        const double second = in[i + 1];
        const double bothAttack = y * (keepA * keepA) + (first * attack * keepA + second * attack);
        const double bothRelease = y * (keepR * keepR) + (first * release * keepR + second * release);
        const double oneOfEach = y * (keepA * keepR) + pick(first * attack * keepR + second * release,
                                                            first * release * keepA + second * attack);
        out[i] = static_cast<float>(step(first));
        y = pick(pick(bothAttack, bothRelease), oneOfEach);
        out[i + 1] = static_cast<float>(y);
    }
    if (i < count) {
        y = step(in[i]);
        out[i] = static_cast<float>(y);
    }
    return y;
}

/// y + (x - y) c, with c chosen by the sign of x - y. In this form there is no branch for noise to upset, and only
/// three operations wait for the sample before.
inline double envelopeStep(double y, double x, double attack, double release) {
    return (x * release + y * (1.0 - attack)) + std::max(x, y) * (attack - release);
}

/// A coefficient above this moves the envelope so far in one step that the single precision of `followOneSide`
/// would show.
constexpr float steepestOneSideStep = 0.5f;

/// Takes four steps with the coefficients of one side, if the input stays on that side of the envelope throughout,
/// and tells whether it did. The steps compose like lines: after step i the envelope is y + d S_i + D_i, where d is
/// the first distance, S_i the share of it covered and D_i what the input's movement within the group added. S and
/// D come from two doublings, in single precision; only d waits for the envelope, so the group waits for it once.
/// The envelope itself moves in double precision, so that it settles where single steps settle; an output may lie
/// an ulp or two from theirs. Where single precision would overflow, the group is left to single steps.
template <bool rising>
[[gnu::always_inline]] inline bool followOneSide(const float* in, const float* coefficients, float* out,
                                                 double& envelope) {
    const Float4 c = simd::load(coefficients);
    const Float4 keep = 1.0f - c;
    const Float4 change = simd::load(in) - in[0];
    Float4 share = c + keep * simd::shiftedUp<1>(c);
    Float4 driven = change * c;
    driven = driven + keep * simd::shiftedUp<1>(driven);
    const Float4 keepTwo = keep * (1.0f - simd::shiftedUp<1>(c));
    share = share + keepTwo * simd::shiftedUp<2>(share);
    driven = driven + keepTwo * simd::shiftedUp<2>(driven);

    const double distance = in[0] - envelope;
    const Float4 firstDistance = static_cast<float>(distance);
    const Float4 moved = firstDistance * share + driven;
    // Where input and envelope meet, both sides take the same step. A NaN fails both tests.
    const Float4 distances = (firstDistance + change) - simd::shiftedUp<1>(moved);
    const Float4 onSide = rising ? distances >= 0.0f : distances <= 0.0f;
    const Float4 result = moved + static_cast<float>(envelope);
    const auto isFinite = [](Float4 x) { return simd::abs(x) <= FLT_MAX; };
    if (!simd::all(onSide & (c <= steepestOneSideStep) & isFinite(result)))
        return false;

    store(out, result);
    envelope = (envelope + simd::lastLane(driven).first()) + distance * simd::lastLane(share).first();
    return true;
}

} // namespace

void detectorKneeGainKernel(const float* amplitude, const float* thresholdDb, const float* kneeDb, const float* ratio,
                            const float* limitDb, float* out, int count) {
    const auto removed = [](Float4 x, Float4 threshold, Float4 knee, Float4 r, Float4 limit) {
        return removedFraction(kneeReduction(simd::gainToDb(x), threshold, knee, r, limit));
    };
    simd::transform(out, count, removed, amplitude, thresholdDb, kneeDb, ratio, limitDb);
}

void detectorKneeReductionKernel(const float* levelDb, const float* thresholdDb, const float* kneeDb,
                                 const float* ratio, const float* limitDb, float* out, int count) {
    const auto reduction = [](Float4 level, Float4 threshold, Float4 knee, Float4 r, Float4 limit) {
        return kneeReduction(level, threshold, knee, r, limit);
    };
    simd::transform(out, count, reduction, levelDb, thresholdDb, kneeDb, ratio, limitDb);
}

void detectorRatioGainKernel(const float* amplitude, const float* thresholdDb, const float* ratio, float* out,
                             int count) {
    const auto removed = [](Float4 x, Float4 threshold, Float4 r) {
        return removedFraction(max(simd::gainToDbUnfloored(x) - threshold, 0.0f) * slope(r));
    };
    simd::transform(out, count, removed, amplitude, thresholdDb, ratio);
}

void detectorThresholdClipKernel(const float* amplitude, const float* thresholdDb, float* out, int count) {
    const auto removed = [](Float4 x, Float4 threshold) {
        const Float4 ceiling = max(simd::dbToGain(threshold), FLT_MIN);
        return 1.0f - ceiling / max(abs(x), ceiling);
    };
    simd::transform(out, count, removed, amplitude, thresholdDb);
}

void detectorClipGainKernel(const float* amplitude, float thresholdDb, float limitDb, float* out, int count) {
    const float drive = thresholdDb >= -FLT_EPSILON ? 0.0f : static_cast<float>(std::expm1(-thresholdDb * nepersPerDb));
    const float largestDivisor = dbToGain(limitDb);
    const auto removed = [=](Float4 x) { return 1.0f - 1.0f / max(min(abs(x * drive) + 1.0f, largestDivisor), 1.0f); };
    simd::transform(out, count, removed, amplitude);
}

void detectorHysteresisGainKernel(const float* amplitude, const float* thresholdDb, const float* ratio,
                                  const float* limitDb, float hysteresisDb, float kneeDb, bool& open, float* out,
                                  int count) {
    // Three short loops keep their constants in registers, which one long loop cannot.
    constexpr int chunk = 256;
    std::array<float, chunk> work;
    const auto level = [](Float4 x) { return simd::gainToDb(x); };
    const auto gain = [](Float4 reductionDb) { return simd::dbToGain(-reductionDb); };
    for (int i = 0; i < count; i += chunk) {
        const int length = std::min(chunk, count - i);
        simd::transform(work.data(), length, level, amplitude + i);
        expand(work.data(), thresholdDb + i, ratio + i, limitDb + i, hysteresisDb, kneeDb, open, work.data(), length);
        simd::transform(out + i, length, gain, work.data());
    }
}

void detectorHysteresisReductionKernel(const float* levelDb, const float* thresholdDb, const float* ratio,
                                       const float* limitDb, float hysteresisDb, float kneeDb, bool& open, float* out,
                                       int count) {
    expand(levelDb, thresholdDb, ratio, limitDb, hysteresisDb, kneeDb, open, out, count);
}

float envelopeCoefficient(float samples) {
    return envelopeCoefficients(samples).first();
}

void capacitorEnvelopeKernel(const float* in, const float* attackTimes, const float* releaseTimes, float* out,
                             float timeScale, double& state, int count, SteadyEnvelopeTimes steady) {
    // The coefficients of a stretch first, in groups of four, so that the recurrence never waits for them.
    constexpr int stretch = 256;
    std::array<float, stretch> attack;
    std::array<float, stretch> release;
    double y = state;
    for (int start = 0; start < count; start += stretch) {
        const int length = std::min(stretch, count - start);
        // One loop for each side keeps the exponential's constants in registers. The first stretch is the longest,
        // and a steady time gives each lane the same coefficient, whichever width of vector computed it.
        if (start == 0 || !steady.attack)
            fillEnvelopeCoefficients(attackTimes + start, timeScale, attack.data(), length);
        if (start == 0 || !steady.release)
            fillEnvelopeCoefficients(releaseTimes + start, timeScale, release.data(), length);

        const float* x = in + start;
        float* envelope = out + start;
        for (int group = 0; group < length; group += lanes) {
            // An envelope mostly rises or falls for many samples in a row.
            const int end = std::min(group + lanes, length);
            if (end - group == lanes &&
                (x[group] > y ? followOneSide<true>(x + group, attack.data() + group, envelope + group, y)
                              : followOneSide<false>(x + group, release.data() + group, envelope + group, y)))
                continue;
            for (int i = group; i < end; ++i) {
                y = envelopeStep(y, x[i], attack[static_cast<std::size_t>(i)], release[static_cast<std::size_t>(i)]);
                envelope[i] = static_cast<float>(y);
            }
        }
    }
    state = carriedState(y);
}

void steadyInputEnvelopeKernel(float target, double coefficient, float* out, double& state, int count) {
    // After n steps the envelope lies at target - d (1 - c)^n, where d is the distance at the start.
    const double x = target;
    const double keep = 1.0 - coefficient;
    const double keepTwo = keep * keep;
    const __m128d firstPowers = _mm_setr_pd(keep, keepTwo);
    const __m128d lastPowers = _mm_setr_pd(keepTwo * keep, keepTwo * keepTwo);
    const double keepFour = keepTwo * keepTwo;
    const __m128d targets = _mm_set1_pd(x);
    double distance = x - state;
    int i = 0;
    for (; i + lanes <= count; i += lanes) {
        const __m128d distances = _mm_set1_pd(distance);
        const __m128 first = _mm_cvtpd_ps(_mm_sub_pd(targets, _mm_mul_pd(distances, firstPowers)));
        const __m128 last = _mm_cvtpd_ps(_mm_sub_pd(targets, _mm_mul_pd(distances, lastPowers)));
        _mm_storeu_ps(out + i, _mm_movelh_ps(first, last));
        distance *= keepFour;
    }
    for (; i < count; ++i) {
        distance *= keep;
        out[i] = static_cast<float>(x - distance);
    }
    state = carriedState(x - distance);
}

void constantEnvelopeKernel(const float* in, double attack, double release, float* out, double& state, int count) {
    const auto larger = [](double a, double b) { return a > b ? a : b; };
    const auto smaller = [](double a, double b) { return a < b ? a : b; };
    state = carriedState(attack >= release ? followInPairs(in, attack, release, out, state, count, larger)
                                           : followInPairs(in, attack, release, out, state, count, smaller));
}
