/*
 * Designs a filter as a chain of sections and evaluates the chain as the product of their
 * responses. `design` looks up the shape's traits, has `placePoles` lay out Butterworth poles and
 * shelf zeros, applies the resonance to the first section, and then transforms each section to its
 * final form. The sections know their cut-off only after `setFrequency`, so that call comes
 * between a design and its use.
 */
#include "dsp/filters/AnalogFilterPrototype.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace {

using Shape = AnalogFilterPrototype::Shape;
using Transform = AnalogFilterPrototype::Transform;

/// How a shape turns the low-pass into a shelf, with a ratio r per pole.
enum class Shelf {
    none,    ///< The zeros stay at infinity.
    plain,   ///< Zeros at r times the poles.
    centred, ///< The poles also move in by r.
    tilted,  ///< Centred with twice the gain, half of which is then taken off everywhere.
};

struct ShapeTraits {
    Transform transform;
    Shelf shelf;
};

// Indexed by the value of `Shape`, so the rows must stay in the order of that enum.
constexpr std::array<ShapeTraits, 10> shapeTraits{{
    {Transform::lowPass, Shelf::none},
    {Transform::lowPass, Shelf::plain},
    {Transform::lowPass, Shelf::centred},
    {Transform::highPass, Shelf::none},
    {Transform::highPass, Shelf::plain},
    {Transform::highPass, Shelf::centred},
    {Transform::highPass, Shelf::tilted},
    {Transform::bandPass, Shelf::centred},
    {Transform::bandPass, Shelf::none},
    {Transform::bandStop, Shelf::none},
}};

constexpr double highestCutoff = 3.1315928;
constexpr double highestUserQuality = 40.0;
constexpr double lowestShelfQ = 0.125;
constexpr double shelfQSpan = 32.0;

const ShapeTraits& traitsOf(Shape shape) {
    return shapeTraits[static_cast<std::size_t>(shape)];
}

// The ratio is chosen so that the product over all poles gives the wanted gain, which must be
// above 0. For a gain of 4 and order 2, a plain shelf gets 2; a centred one gets 1.414, as its
// poles and zeros both move and end up 2 apart.
double shelfRatio(Shelf shelf, int order, float gain) {
    if (shelf == Shelf::none || std::abs(gain - 1.0f) <= FLT_EPSILON)
        return gain;
    return std::pow(static_cast<double>(gain), (shelf == Shelf::centred ? 0.5 : 1.0) / order);
}

} // namespace

bool AnalogFilterPrototype::hasGain(Shape shape) {
    return traitsOf(shape).shelf != Shelf::none;
}

bool AnalogFilterPrototype::isBand(Shape shape) {
    const Transform transform = traitsOf(shape).transform;
    return transform == Transform::bandPass || transform == Transform::bandStop;
}

float AnalogFilterPrototype::designQuality(Shape shape, float userQuality) {
    if (!hasGain(shape) || isBand(shape))
        return userQuality * butterworthQ;
    // A shelf overshoots wildly long before a pass filter does, so its range is compressed to 0.125 to 4.
    const double position = (std::log(static_cast<double>(userQuality)) / std::log(highestUserQuality) + 1.0) / 2.0;
    // A user quality of 0.025 gives position 0 and a Q of 0.125, 1 gives 0.5 and 0.707, the
    // Butterworth value, and 40 gives 1 and 4. The quality must be above 0 for the logarithm.
    return static_cast<float>(lowestShelfQ * std::pow(shelfQSpan, position));
}

double AnalogFilterPrototype::prewarp(double w0) {
    // At half of pi the tangent has its pole; the limit keeps the result to about 200.
    return std::tan(std::min(w0, highestCutoff) / 2.0);
}

void AnalogFilterPrototype::design(Shape shape, int order, float q, float gain) {
    shape_ = shape;
    q_ = q;

    // A band transform doubles the order, and there the quality sets the width instead of a resonance.
    const bool band = isBand(shape);
    // A band of order 16 starts from base order 8, whose four sections split into eight and just
    // fill the array. An odd band order is rounded down: 5 becomes 2 here and 4 in the end.
    placePoles(std::max(std::min(order, maxOrder) / (band ? 2 : 1), 1), gain);
    if (!band)
        allSections[0].scaleDamping(butterworthQ / q);

    // The span keeps the count from before the loop, so the upper sections appended behind it are
    // not transformed a second time.
    for (BiquadPrototype& section : std::span{allSections.data(), sectionCount}) {
        if (const auto upper = section.transform(traitsOf(shape).transform, 1.0 / q))
            allSections[sectionCount++] = *upper;
    }
}

void AnalogFilterPrototype::placePoles(int baseOrder, float gain) {
    const Shelf shelf = traitsOf(shape_).shelf;
    const double ratio = shelfRatio(shelf, baseOrder, gain);

    sectionCount = 0;
    // Each step is a conjugate pair, the least damped first, which is the one `design` gives the
    // resonance. Order 3 yields a pair at -0.5 ± 0.866j, then the real pole at -1.
    for (int step = 1; step <= baseOrder; step += 2) {
        const bool isReal = step == baseOrder;
        const double angle = step * std::numbers::pi / (2 * baseOrder);
        std::complex<double> pole{-std::sin(angle), isReal ? 0.0 : std::cos(angle)};

        BiquadPrototype& section = allSections[sectionCount++];
        section.tag = BiquadPrototype::Tag::whole;
        section.sectionDamping = static_cast<float>(-pole.real());

        // Taken from the pole before it moves; afterwards the ratio would cancel and put the zero
        // back on the Butterworth circle.
        const auto zero = shelf == Shelf::none ? BiquadPrototype::Root{} : pole * ratio;
        if (shelf == Shelf::centred || shelf == Shelf::tilted)
            pole /= ratio;
        // A real pole contributes the ratio once, a pair twice, so over all sections the factors
        // multiply to 1 / gain.
        const double tiltGain = 1.0 / (isReal ? ratio : ratio * ratio);
        section.setRoots(pole, zero, shelf == Shelf::tilted ? tiltGain : 1.0);
    }
}

std::complex<double> AnalogFilterPrototype::complexResponse(double w) const {
    std::complex<double> response = 1.0;
    for (const BiquadPrototype& section : sections())
        response *= section.complexResponse(w);
    return response;
}

void AnalogFilterPrototype::magnitudeSquaredBlock(std::span<const float> w, std::span<float> out) const {
    std::ranges::fill(out, 1.0f);
    for (const BiquadPrototype& section : sections())
        section.multiplyByMagnitudeSquared(w, out);
}

double AnalogFilterPrototype::magnitudeSquared(double w) const {
    double product = 1.0;
    for (const BiquadPrototype& section : sections())
        product *= section.magnitudeSquared(w);
    return product;
}

void AnalogFilterPrototype::setFrequency(double w0, double inverseW0) {
    cutoff_ = w0;
    for (BiquadPrototype& section : allSections)
        section.setFrequency(w0, inverseW0);
}
