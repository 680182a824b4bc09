#include "dynamics/modules/EnvelopeLine.h"

#include "dsp/kernels/Float4.h"

using simd::Float4;

int EnvelopeLine::follow(const float* in, float* out, int count, double& envelope) const {
    // The share of a distance that one, two, three and four steps cover.
    const double keep = 1.0 - slope;
    const double share2 = slope + slope * keep;
    const double share3 = slope + share2 * keep;
    const double share4 = slope + share3 * keep;
    const Float4 shares =
        _mm_movelh_ps(_mm_cvtpd_ps(_mm_setr_pd(slope, share2)), _mm_cvtpd_ps(_mm_setr_pd(share3, share4)));
    const Float4 keep1 = static_cast<float>(keep);
    const Float4 keep2 = keep1 * keep1;
    const Float4 slopes = static_cast<float>(slope);
    const Float4 offsets = static_cast<float>(offset);
    const Float4 low = static_cast<float>(lowest);
    const Float4 high = static_cast<float>(highest);

    // The distance at a group's first sample moves the envelope in double precision, so that it settles exactly.
    // What the input does within the group is independent of the envelope, and single precision is enough for it.
    double y = envelope;
    int i = 0;
    for (; i + simd::lanes <= count; i += simd::lanes) {
        const Float4 change = simd::load(in + i) - in[i];
        Float4 driven = change * slopes + offsets;
        driven = driven + simd::shiftedUp<1>(driven) * keep1;
        driven = driven + simd::shiftedUp<2>(driven) * keep2;

        const double distance = in[i] - y;
        const Float4 firstDistance = static_cast<float>(distance);
        const Float4 moved = firstDistance * shares + driven;
        const Float4 distances = (firstDistance + change) - simd::shiftedUp<1>(moved);
        if (!simd::all((distances >= low) & (distances <= high)))
            break;

        simd::store(out + i, moved + static_cast<float>(y));
        y = (y + simd::lastLane(driven).first()) + distance * share4;
    }
    envelope = y;
    return i;
}
