/*
 * Designs windowed low-pass filters and splits them into the rows that a converter stage runs.
 * `kaiserTapCount` sets the length for both `designKaiserLowpass` and `firLatency`, so the two
 * agree when given the same arguments. Its rounding puts the centre tap on a multiple of `factor`,
 * which `makePolyphase` relies on when it leaves out phase 0.
 */
#include "dsp/sr/FIRDesign.h"

#include "dsp/math/Bessel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sr {

float sharpTransition(float sampleRate, float passbandHz) {
    // A 20 kHz pass band at 44.1 kHz gives 4100 / 44100, about 0.093. At 40 kHz the quotient is 0,
    // and the floor keeps the tap count finite.
    return std::max(narrowestTransition, (sampleRate - 2.0f * passbandHz) / sampleRate);
}

int kaiserTapCount(float attenuationDb, int factor, float transition) {
    const double tapsPerTransition = (attenuationDb - 7.95) / 14.36;
    const auto estimate = static_cast<int>(tapsPerTransition * factor / transition);
    // For 100 dB, factor 2 and transition 0.5 the estimate is 25; (25 + 2) / 4 is 6, so the result
    // is 25 taps around centre 12.
    return (estimate + factor) / (2 * factor) * (2 * factor) + 1;
}

FIRDesign designKaiserLowpass(float attenuationDb, int factor, float transition) {
    const int length = kaiserTapCount(attenuationDb, factor, transition);
    const int centre = (length - 1) / 2;
    const double beta = 0.1102 * (attenuationDb - 8.7); // Kaiser's fit for stop bands beyond 50 dB
    const double windowPeak = besselI0(beta);

    FIRDesign design{AlignedFloatBuffer{length}};
    design.coefficients[centre] = 1.0f / static_cast<float>(factor);
    // The loop stops short of the centre, where the sinc would be 0 / 0; its limit, 1 / `factor`,
    // is set above.
    for (int i = 0; i < centre; ++i) {
        const double window = besselI0(beta * std::sqrt((2 * centre - i) * i) / centre) / windowPeak;
        const double phase = std::numbers::pi * (i - centre);
        design.coefficients[i] = static_cast<float>(window * std::sin(phase / factor) / phase);
        design.coefficients[length - 1 - i] = design.coefficients[i];
    }
    return design;
}

FIRDesign makePolyphase(int factor, const FIRDesign& prototype) {
    const int rowLength = 2 * ((prototype.length() - 1) / (2 * factor));
    FIRDesign design{AlignedFloatBuffer{(factor - 1) * rowLength}};
    // With 25 taps and factor 2 the row takes taps 1, 3, ..., 23. The even taps left out are zero
    // but for rounding, except the centre.
    for (int phase = 1; phase < factor; ++phase)
        for (int k = 0; k < rowLength; ++k)
            design.coefficients[(phase - 1) * rowLength + k] =
                static_cast<float>(factor) * prototype.coefficients[(k + 1) * factor - phase];
    return design;
}

int firLatency(int factor, float sampleRate, float attenuationDb, float passbandHz) {
    if (factor < 2)
        return 0;

    // A filter of N taps delays by (N - 1) / 2 samples of its own rate, once on the way up and once down.
    const auto roundTrip = [=](int stageFactor, float transition) {
        return kaiserTapCount(attenuationDb, stageFactor, transition) - 1;
    };
    const float sharp = sharpTransition(sampleRate, passbandHz);
    const bool twoStages = factor >= 4 && factor % 2 == 0;
    // At 4x, a 25-tap half-band costs 24 samples of the highest rate, which is 6 at the base rate.
    return twoStages ? roundTrip(factor / 2, halfbandTransition) / 4 + roundTrip(2, sharp) / 2
                     : roundTrip(factor, sharp) / 2;
}

} // namespace sr
