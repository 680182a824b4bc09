/*
 * Converts single values between gain and decibels, with a floor at silence.
 */
#include "dsp/math/Decibels.h"

#include <algorithm>
#include <cmath>

float dbToGain(float dB) {
    return static_cast<float>(std::exp(dB * nepersPerDb));
}

float gainToDb(float gain) {
    const float magnitude = std::abs(gain);
    // Written as a negation so that NaN counts as silence too.
    if (!(magnitude > silenceGain))
        return silenceDb;
    // A magnitude of 5e-10 passes the test above but lies near -186 dB, so the limit is still
    // needed.
    return std::max(static_cast<float>(20.0 * std::log10(static_cast<double>(magnitude))), silenceDb);
}
