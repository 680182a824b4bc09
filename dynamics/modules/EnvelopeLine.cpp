#include "dynamics/modules/EnvelopeLine.h"

using simd::Float4;

EnvelopeLine::Steps::Steps(const EnvelopeLine& line) {
    const double slope = line.slope;
    const double keep = 1.0 - slope;
    const double share2 = slope + slope * keep;
    const double share3 = slope + share2 * keep;
    share4 = slope + share3 * keep;
    shares = _mm_movelh_ps(_mm_cvtpd_ps(_mm_setr_pd(slope, share2)), _mm_cvtpd_ps(_mm_setr_pd(share3, share4)));
    keep1 = static_cast<float>(keep);
    keep2 = keep1 * keep1;
    slopes = static_cast<float>(slope);
    offsets = static_cast<float>(line.offset);
    low = static_cast<float>(line.lowest);
    high = static_cast<float>(line.highest);
}

int EnvelopeLine::follow(const float* in, float* out, int count, double& envelope) const {
    return Steps{*this}.followInline(in, out, count, envelope);
}

int EnvelopeLine::Steps::follow(const float* in, float* out, int count, double& envelope) const {
    return followInline(in, out, count, envelope);
}

inline int EnvelopeLine::Steps::followInline(const float* in, float* out, int count, double& envelope) const {
    // Copies that the stores to `out` cannot alias, so that they stay in registers.
    const Float4 shares = this->shares;
    const Float4 keep1 = this->keep1;
    const Float4 keep2 = this->keep2;
    const Float4 slopes = this->slopes;
    const Float4 offsets = this->offsets;
    const Float4 low = this->low;
    const Float4 high = this->high;
    const double share4 = this->share4;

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
