/*
 * Runs up to four equal biquad sections per lane, with coefficients that may change from segment
 * to segment within a block. `setLaneCoefficients` stores a design for each lane and segment, and
 * `processLanes` then walks the segments in order, so the designs must be in place before it runs.
 * Each lane keeps its own filter history and its latest design, which is reused while the tuning
 * stays the same.
 */
#include "dsp/filters/BiQuadFilterUnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Response = GenericFilter::Response;
using Slope = GenericFilter::Slope;

constexpr double lowestHz = 1.0;
constexpr double highestShareOfRate = 0.49;

// 1 / Q falls from that of a Butterworth section to 0.02 as the resonance rises to 1.
constexpr double butterworthDamping = 1.4142135;
constexpr double dampingSpan = 1.3942136;

/// In half radians per sample; keeps the tangent well away from its pole.
constexpr double widestBand = 1.0;

/// `halfAngle` is pi f / fs. The bandwidth in Hz is (1 - resonance / 2) f.
BiquadCoefficients bandPass(double halfAngle, double resonance) {
    // Without resonance the band is as wide as its centre frequency, a Q of 1; at full resonance
    // it is half that. At a quarter of the rate and no resonance, k is 1 and g 0.5, which gives a
    // gain of 1 at the centre.
    const double k = 1.0 / std::tan(std::min((1.0 - resonance / 2.0) * halfAngle, widestBand));
    const double g = 1.0 / (k + 1.0);
    return {.b0 = g, .b1 = 0.0, .b2 = -g, .a1 = -2.0 * std::cos(2.0 * halfAngle) * k * g, .a2 = (k - 1.0) * g};
}

/// A low-pass is the mirror image of a high-pass: the tangent is inverted and the odd terms change sign.
BiquadCoefficients lowOrHighPass(bool isLowPass, double halfAngle, double resonance) {
    // With the cut-off at a quarter of the rate t is 1 either way, so a1 vanishes, and without
    // resonance g is 0.293.
    const double t = isLowPass ? 1.0 / std::tan(halfAngle) : std::tan(halfAngle);
    const double d = (butterworthDamping - dampingSpan * resonance) * t;
    const double g = 1.0 / (1.0 + d + t * t);
    const double b1 = (isLowPass ? 2.0 : -2.0) * g;
    return {.b0 = g, .b1 = b1, .b2 = g, .a1 = (1.0 - t * t) * b1, .a2 = (1.0 - d + t * t) * g};
}

} // namespace

BiQuadFilter::BiQuadFilter(wave::Environment& environment) : ParallelFilterUnit(environment) {
    // Room for one segment per sample, the finest division of a block.
    for (LaneState& state : states)
        state.segments.resize(static_cast<std::size_t>(environment.maxBlockSize()));
}

bool BiQuadFilter::supportsResponse(Response /*candidate*/) const {
    return true;
}

bool BiQuadFilter::supportsSlope(Slope candidate) const {
    return candidate == Slope::db12 || candidate == Slope::db24 || candidate == Slope::db48;
}

void BiQuadFilter::reset() {
    // The cached designs may stay, as they depend on the tuning alone and not on past input.
    for (LaneState& state : states)
        state.cascade.reset();
}

void BiQuadFilter::updateSlope() {
    if (slope == Slope::db48)
        sectionCount = maxSections;
    else
        sectionCount = slope == Slope::db24 ? 2 : 1;
}

BiquadCoefficients BiQuadFilter::design(const Tuning& tuning) {
    // The order of the arguments matters: `std::max` returns its first when the comparison fails,
    // so a NaN cut-off becomes 1 Hz. At 48 kHz the upper limit is 23520 Hz.
    const double hz =
        std::min(std::max(lowestHz, std::exp2(double{tuning.log2Hz})), highestShareOfRate * tuning.sampleRate);
    const double halfAngle = std::numbers::pi * hz / tuning.sampleRate;
    // Modulation can take the resonance past 1, where the damping would turn negative.
    const double resonance = std::min(tuning.resonance, 1.0f);
    if (tuning.response == Response::bandPass)
        return bandPass(halfAngle, resonance);
    return lowOrHighPass(tuning.response == Response::lowPass, halfAngle, resonance);
}

void BiQuadFilter::setLaneCoefficients(int lane, int segment, float log2Hz, float resonance) {
    LaneState& state = states[lane];
    const Tuning tuning{response, log2Hz, resonance, environment().sampleRate()};
    // An empty `lastTuning` differs from any tuning, so the first call always designs.
    if (state.lastTuning != tuning) {
        state.lastTuning = tuning;
        state.lastDesign = design(tuning);
    }
    state.segments[segment] = state.lastDesign;
}

BiquadCascade::Lane BiQuadFilter::stretchOf(const ActiveLane& lane, std::size_t segment, int start) {
    LaneState& state = states[lane.index];
    // The returned lane views this array, so it must be processed before the next call for the
    // same lane overwrites it. Lanes of a pair have separate arrays.
    state.sections.fill(state.segments[segment]);
    return {state.cascade, std::span{state.sections}.first(sectionCount), lane.in + start, lane.out + start};
}

void BiQuadFilter::process(const float* in, float* out) {
    processLanes(std::array{ActiveLane{0, in, out}});
}

void BiQuadFilter::processLanes(std::span<const ActiveLane> active) {
    int start = 0;
    for (std::size_t segment = 0; segment < segmentLengths.size(); ++segment) {
        const int length = segmentLengths[segment];
        // Lanes go through in twos; with three, the last runs alone.
        for (std::size_t i = 0; i < active.size(); i += 2) {
            const BiquadCascade::Lane first = stretchOf(active[i], segment, start);
            if (i + 1 < active.size())
                BiquadCascade::processPair(first, stretchOf(active[i + 1], segment, start), length);
            else
                first.cascade.process(first.sections, first.in, first.out, length);
        }
        start += length;
    }
    // The sections are recursive, so a NaN or infinity in their history would feed back into every
    // later block.
    for (const ActiveLane& lane : active)
        states[lane.index].cascade.clearIfNotFinite();
}
