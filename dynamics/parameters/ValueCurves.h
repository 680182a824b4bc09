#pragma once

#include <string>

// The mappings of the engine's parameters, each with its inverse.

/// The span of every frequency parameter.
inline constexpr float lowestFilterHz = 5.0f;
inline constexpr float highestFilterHz = 30000.0f;

/// The top of every attack and release parameter.
inline constexpr float longestEnvelopeSeconds = 10.0f;
/// The top of every hold, window, delay and look-ahead parameter that counts in milliseconds.
inline constexpr float longestShortTimeMs = 50.0f;

/// v^4 with the sign of v: attack times.
float powerOfFourCurve(float value);
float powerOfFourCurveInverse(float value);

/// A cubic up to (0.9, 0.5), then straight on to (1, 1), with the sign of v: release times.
float releaseTimeCurve(float value);
float releaseTimeCurveInverse(float value);

/// Spreads the factors from 1/10000 to 1 over [0, 1], with 1/100 in the middle: the levels of the slots.
float slotLevelCurve(float value);
float slotLevelCurveInverse(float value);

float timesHundred(float value);
float divideByHundred(float value);

float timesThousand(float value);
float divideByThousand(float value);

/// [-1, 1] as [0, 100].
float percentOfPlusMinusOne(float value);
float percentToPlusMinusOne(float percent);

float plusOne(float value);
float minusOne(float value);

/// A time with its length at 44.1 kHz: "441 samples - 10.00000".
std::string formatMsWithSamples(float ms);
