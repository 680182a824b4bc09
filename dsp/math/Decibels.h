#pragma once

/// The level of silence: no conversion to decibels goes below it.
inline constexpr float silenceDb = -180.0f;

/// Magnitudes up to this count as silence.
inline constexpr float silenceGain = 1e-10f;

/// ln(10) / 20: a gain is exp(dB x nepersPerDb).
inline constexpr double nepersPerDb = 0.1151292546497023;

/// 10^(dB / 20). Calls the C runtime: for blocks see `vectorDbToAmpl`.
float dbToGain(float dB);

/// 20 log10 |gain|, at least `silenceDb`. Calls the C runtime: for blocks see `vectorAmplToDb`.
float gainToDb(float gain);
