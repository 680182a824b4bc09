#include "dsp/filters/MatchedDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Section = AnalogFilterPrototype::BiquadPrototype;
using Shape = AnalogFilterPrototype::Shape;
using Tag = Section::Tag;

constexpr double pi = std::numbers::pi;

/// A section whose levels differ by less than this share is a plain gain.
constexpr double flatness = 1e-4;

template <typename Value>
constexpr Value squared(Value x) {
    return x * x;
}

/// Where the digital section is to meet the analog one, in radians per sample.
struct MatchPoints {
    double w1 = 0.0; ///< The main feature: a peak, a notch or the cut-off.
    double w2 = 0.0; ///< Far down its lower flank.
    double w3 = 0.0; ///< Between those two.
    double w4 = pi;  ///< The analog frequency whose level the digital section takes at Nyquist.
    double limit1 = 0.98 * pi;
    double limit2 = 0.9 * pi;
    double limit3 = 0.995 * 0.98 * pi;
};

/// What the rules know of a section. Their factors are empirical; they have no derivation.
struct Features {
    Tag tag;
    double cutoff;
    float q;
    float damping;
    int peakCount;
    double peak;         ///< The leading extremum, or the cut-off if there is none; at most pi.
    double otherPeak;    ///< The other one, if there are two.
    float cramping;      ///< 0 while the peak is below 0.8 pi, rising to 1 at pi.
    float flankWidth;    ///< How far below the peak the flank is sampled, as a share of its frequency.
    float sharpness;     ///< The quality over that of a Butterworth section.
    float tameSharpness; ///< The same, but at most 1.
};

Features featuresOf(const AnalogFilterPrototype& prototype, const Section& section) {
    const Shape shape = prototype.shape();
    const bool band = AnalogFilterPrototype::isBand(shape);
    const double cutoff = prototype.cutoff();
    const float q = prototype.q();

    double threshold = 1e-6;
    if (shape == Shape::bell && section.tag == Tag::lower)
        threshold = cutoff >= 0.5 ? 1e-5 : 1e-4;
    const Section::Peaks peaks = section.peakFrequencies(threshold);
    double peak = std::min(peaks.count > 0 ? peaks.first : cutoff, pi);
    double otherPeak = std::min(peaks.second, pi);
    if (peaks.count == 2 && AnalogFilterPrototype::hasGain(shape) && !band)
        std::swap(peak, otherPeak);

    const float cramping = squared(5.0f * std::clamp(static_cast<float>(peak / pi) - 0.8f, 0.0f, 0.2f));
    const float damping = section.sectionDamping;
    const float width = band ? damping * (0.5f / q) / AnalogFilterPrototype::butterworthQ : damping;
    const float sharpness = std::numbers::sqrt2_v<float> * q;
    return {.tag = section.tag,
            .cutoff = cutoff,
            .q = q,
            .damping = damping,
            .peakCount = peaks.count,
            .peak = peak,
            .otherPeak = otherPeak,
            .cramping = cramping,
            .flankWidth = std::clamp(squared(cramping / 2.0f) + width, 0.1f, 0.8f),
            .sharpness = sharpness,
            .tameSharpness = std::min(sharpness, 1.0f)};
}

/// A feature at `w` and two points on the flank below it.
MatchPoints flankPoints(const Features& f, double w) {
    return {.w1 = w, .w2 = (1.0 - f.flankWidth) * w, .w3 = (1.0 - 0.05 * f.flankWidth) * w};
}

/// Roughly where a band's lower edge lies, as a share of its centre frequency.
double lowerEdge(const Features& f) {
    return std::pow(0.5, 0.5 / f.q);
}

MatchPoints lowPassPoints(const Features& f) {
    const double w3 = f.peakCount == 1 ? std::max(f.peak, f.cutoff / 2.0) : f.cutoff / 2.0;
    return {.w1 = f.cutoff, .w2 = w3 / 2.0, .w3 = w3};
}

MatchPoints highPassPoints(const Features& f) {
    MatchPoints points;
    if (f.peakCount >= 1) {
        float share = 0.2f * squared(static_cast<float>(25.0 / 18.0 * f.peak / pi - 5.0 / 12.0)) + 0.785f;
        if (share > 0.96f)
            share = 0.96f + 2.0f * (share - 0.96f);
        points.w4 = std::max(f.peak, std::min(share * pi, pi));
    }

    // The w^2 coefficient of the squared denominator: negative for a section that resonates.
    const float bend = 4.0f * squared(f.damping) - 2.0f;
    const float resonance = std::clamp(-bend / 2.0f, 0.0f, 1.0f);
    const double peakRatio = std::max(std::sqrt(static_cast<double>(resonance)), 0.5);
    const double feature = f.cutoff / (1.0 + resonance * (peakRatio - 1.0));
    const double overshoot = std::clamp(feature - pi, 0.0, 0.3 * pi);
    points.w1 = std::min({pi - overshoot, feature, 0.7 * pi + 0.3 * pi * resonance});
    points.w2 = 0.001 * points.w1;
    points.w3 = (0.2 - (std::clamp(bend, 6.0f, 20.0f) - 6.0) * 0.18 / 14.0) * points.w1;
    return points;
}

MatchPoints shelfPoints(const Features& f) {
    if (f.peakCount < 2)
        return flankPoints(f, f.cutoff / 2.0);
    if (f.peak >= 0.95 * pi)
        return flankPoints(f, f.otherPeak);

    const double top = squared(0.14 * std::max(f.peak, 0.7)) * pi + 0.77 * pi;
    const double limit1 = 0.98 * pi - 0.15 * pi * std::clamp(f.peak - f.otherPeak - 0.15, 0.0, 1.0);
    return {.w1 = f.peak,
            .w2 = f.otherPeak,
            .w3 = (1.0 - 0.05 * f.flankWidth) * f.otherPeak,
            .w4 = std::min(std::max(top, f.peak + 0.1 * (pi - f.peak)), pi),
            .limit1 = limit1,
            .limit2 = 0.95 * limit1,
            .limit3 = 0.995 * 0.95 * limit1};
}

MatchPoints tiltPoints(const Features& f) {
    if (f.peakCount == 2)
        return flankPoints(f, f.otherPeak);
    const double w1 = std::min(f.cutoff, 0.6 * pi);
    return {.w1 = w1, .w2 = 0.05 * w1, .w3 = 0.5 * w1};
}

MatchPoints wholeBellPoints(const Features& f) {
    MatchPoints points = flankPoints(f, f.peak);
    points.w4 = std::clamp(1.2 * f.peak, 0.9 * pi, pi);
    return points;
}

MatchPoints splitBellPoints(const Features& f) {
    const bool upper = f.tag == Tag::upper;
    const double closeness = std::max(f.tameSharpness, 0.3f);

    double w1 = std::min(f.peak, f.cutoff) * closeness;
    if (f.sharpness < 0.3f || f.peakCount == 0) {
        const double edge = std::max(lowerEdge(f), 0.05);
        w1 = std::min(upper ? f.cutoff / edge : f.cutoff * edge, pi / 2.0);
    } else if (f.peakCount == 2) {
        w1 = std::max(f.peak, (upper ? 0.5 : 0.05) * f.cutoff);
    }

    double w3 = 0.999 * squared(closeness) * w1;
    double w2 = (0.995 - 0.5 * std::min(1.0 / f.sharpness, 1.0)) * w3;
    if (upper && f.sharpness < 0.1f) {
        w3 = std::lerp(0.8 * w1, w3, 10.0 * f.sharpness);
        w2 = std::lerp(0.1 * w1, w2, 10.0 * f.sharpness);
    } else if (upper) {
        w2 *= 1.0 - 0.1 * squared(f.cramping);
    }

    const double limit1 = (upper ? 0.998 : 0.99) * pi;
    return {w1, w2, w3, std::clamp(1.8 * f.peak, 0.83 * pi, pi), limit1, 0.99 * limit1, 0.9995 * limit1};
}

MatchPoints bandPassPoints(const Features& f) {
    return {.w1 = f.peak,
            .w2 = 0.01 * f.peak,
            .w3 = (0.999 - 0.5 * squared(1.0 - f.tameSharpness)) * f.peak,
            .w4 = f.tag == Tag::whole ? std::clamp(1.25 * f.peak, 0.85 * pi, pi)
                                      : std::clamp(1.5 * f.peak, 0.9 * pi, 0.99 * pi)};
}

MatchPoints wholeBandStopPoints(const Features& f) {
    const double w1 = std::min((0.9998 - 0.001 * squared(f.cramping)) * f.peak, 0.98 * pi);
    return {.w1 = w1,
            .w2 = 0.01 * w1,
            .w3 = 0.999 * w1,
            .w4 = std::clamp(1.2 * w1, 0.95 * pi, pi),
            .limit3 = 0.999 * 0.98 * pi};
}

MatchPoints splitBandStopPoints(const Features& f) {
    constexpr double limit1 = 0.9999 * pi;

    double w1 = f.peak;
    if (f.tag == Tag::upper)
        w1 = std::min((0.9998 - 0.0005 * squared(f.cramping)) * f.peak, limit1);
    else if (f.peakCount == 1)
        w1 = std::max(lowerEdge(f), 0.1) * f.cutoff;
    w1 = std::max(f.tameSharpness * w1, f.cutoff / 2.0);

    const double w3 = std::max(0.999 * squared(f.tameSharpness) * w1, 0.02 * f.cutoff);
    const double w2 = std::max((0.995 - 0.9 * squared(std::min(1.0 / f.sharpness, 1.0))) * w3, 0.001 * f.cutoff);
    return {w1, w2, w3, std::clamp(1.8 * f.peak, 0.83 * pi, pi), limit1, 0.99 * limit1, 0.999 * limit1};
}

MatchPoints choosePoints(const AnalogFilterPrototype& prototype, const Section& section) {
    if (section.isFirstOrder())
        return {.w1 = 0.9 * pi, .w2 = 0.0045 * pi, .w3 = 0.09 * pi};

    const Features f = featuresOf(prototype, section);
    switch (prototype.shape()) {
    case Shape::lowPass:
        return lowPassPoints(f);
    case Shape::highPass:
        return highPassPoints(f);
    case Shape::tilt:
        return tiltPoints(f);
    case Shape::bell:
        return f.tag == Tag::whole ? wholeBellPoints(f) : splitBellPoints(f);
    case Shape::bandPass:
        return bandPassPoints(f);
    case Shape::bandStop:
        return f.tag == Tag::whole ? wholeBandStopPoints(f) : splitBandStopPoints(f);
    default:
        return shelfPoints(f);
    }
}

/// The squared magnitudes to meet: m0 at DC, mn at Nyquist, and m1 to m3 where tan(w / 2) is t1 to t3.
struct Targets {
    double t1, t2, t3;
    double m0, m1, m2, m3, mn;
};

bool isFlat(const Targets& t) {
    return std::ranges::all_of(std::array{t.m0, t.mn, t.m2, t.m3},
                               [&](double level) { return std::abs(t.m1 - level) < flatness * t.m1; });
}

/// Solves for the warped section (sqrt(mn) s^2 + sqrt(w) s + p) / (s^2 + sqrt(z) s + r) that meets
/// the targets at s = j t, and maps it with s = (1 - 1/Z) / (1 + 1/Z).
BiquadCoefficients solve(const Targets& targets) {
    auto [t1, t2, t3, m0, m1, m2, m3, mn] = targets;
    const double x1 = t1 * t1;
    const double x2 = t2 * t2;
    const double x3 = t3 * t3;

    double r = 0.0;
    const double determinant =
        ((m2 - m3) * (m0 - m1) * x2 - (m1 - m3) * (m0 - m2) * x1) * x3 + (m0 - m3) * (m1 - m2) * x1 * x2;
    if (determinant != 0.0) {
        // (r / (t1 t2 t3))^2 is linear in the Nyquist level, so that level can give way to keep r real.
        const double slope = (x2 - x3) * m1 + (x1 - x2) * m3 + (x3 - x1) * m2;
        const double intercept = ((x1 - x2) * m2 + (x3 - x1) * m3) * m1 + (x2 - x3) * m3 * m2;
        const double lowest = 0.0025 / (t3 * t2);
        double ratio = (slope * mn + intercept) / determinant;
        if (ratio < lowest) {
            ratio = lowest;
            mn = slope != 0.0 ? std::max(0.0, (lowest * determinant - intercept) / slope) : mn;
        }
        r = std::sqrt(ratio) * t1 * t2 * t3;
    }

    const auto positiveQuotient = [](double a, double b) { return b != 0.0 ? std::max(a / b, 0.0) : 0.0; };
    const double top = std::sqrt(mn);
    const double p = r * std::sqrt(m0);
    const double u = x1 * top - p;
    const double v = x2 * top - p;
    const double w =
        positiveQuotient(u * u * x2 * m2 - ((x1 * x2 - r * r) * (x1 - x2) * m2 + v * v * x1) * m1, (m1 - m2) * x1 * x2);
    const double z = positiveQuotient(w * x1 - squared(x1 - r) * m1 + u * u, x1 * m1);

    const double g = 1.0 / (r + 1.0 + std::sqrt(z));
    return {.b0 = (p + top + std::sqrt(w)) * g,
            .b1 = -2.0 * (top - p) * g,
            .b2 = (p + top - std::sqrt(w)) * g,
            .a1 = -2.0 * (1.0 - r) * g,
            .a2 = (r + 1.0 - std::sqrt(z)) * g};
}

} // namespace

BiquadCoefficients matchSection(const AnalogFilterPrototype& prototype, const Section& section) {
    const MatchPoints points = choosePoints(prototype, section);
    const double w1 = std::min(points.w1, points.limit1);
    const double w2 = std::min(points.w2, points.limit2);
    const double w3 = std::min(points.w3, points.limit3);

    const Targets targets{.t1 = std::tan(w1 / 2.0),
                          .t2 = std::tan(w2 / 2.0),
                          .t3 = std::tan(w3 / 2.0),
                          .m0 = section.magnitudeSquared(0.0),
                          .m1 = section.magnitudeSquared(w1),
                          .m2 = section.magnitudeSquared(w2),
                          .m3 = section.magnitudeSquared(w3),
                          .mn = section.magnitudeSquared(points.w4)};
    // Without feedback: poles and zeros that cancel on the unit circle would integrate what an
    // earlier design left in the memory.
    if (isFlat(targets))
        return {.b0 = std::sqrt(targets.m1)};
    return solve(targets);
}
