#include "dsp/kernels/DynamicsKernels.h"

#include "dsp/kernels/VectorMath.h"

#include <algorithm>
#include <array>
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
    for (int i = 0; i < count; i += lanes) {
        const Float4 under = simd::load(thresholdDb + i) - simd::load(levelDb + i);
        const int closedBits = closedLanes(bits(under >= 0.0f), bits(under > hysteresisDb), closed);
        closed = (closedBits >> (std::min(count - i, lanes) - 1)) & 1;

        const Float4 bent = select(under <= knee, under * under * curvature, under - knee * 0.5f);
        const Float4 reduction = maskOfBits(closedBits) & (bent * (simd::load(ratio + i) - 1.0f));
        store(out + i, clamp(reduction, 0.0f, simd::load(limitDb + i)));
    }
    open = closed == 0;
}

[[gnu::always_inline]] inline Float4 envelopeCoefficients(Float4 samples) {
    return select(samples > FLT_EPSILON, 1.0f - vectorExp(-std::numbers::ln10_v<float> / samples), 1.0f);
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
                             float timeScale, double& state, int count) {
    // The coefficients of a stretch first, in groups of four, so that the recurrence never waits for them.
    constexpr int stretch = 256;
    std::array<float, stretch> attack;
    std::array<float, stretch> release;
    CoefficientCache attackCache;
    CoefficientCache releaseCache;
    double y = state;
    for (int start = 0; start < count; start += stretch) {
        const int length = std::min(stretch, count - start);
        for (int i = 0; i < length; i += lanes) {
            store(attack.data() + i, attackCache.update(simd::load(attackTimes + start + i), timeScale));
            store(release.data() + i, releaseCache.update(simd::load(releaseTimes + start + i), timeScale));
        }
        for (int i = 0; i < length; ++i) {
            // y + (x - y) c, with c chosen by the sign of x - y. In this form there is no branch for noise to upset,
            // and only three operations wait for the sample before.
            const double x = in[start + i];
            const double a = attack[static_cast<std::size_t>(i)];
            const double r = release[static_cast<std::size_t>(i)];
            y = (x * r + y * (1.0 - a)) + std::max(x, y) * (a - r);
            out[start + i] = static_cast<float>(y);
        }
    }
    state = carriedState(y);
}

void constantEnvelopeKernel(const float* in, double attack, double release, float* out, double& state, int count) {
    const auto larger = [](double a, double b) { return a > b ? a : b; };
    const auto smaller = [](double a, double b) { return a < b ? a : b; };
    state = carriedState(attack >= release ? followInPairs(in, attack, release, out, state, count, larger)
                                           : followInPairs(in, attack, release, out, state, count, smaller));
}
