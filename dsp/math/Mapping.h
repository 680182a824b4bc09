#pragma once

#include "dsp/math/Decibels.h"

// Pairs of a mapping from a parameter's linear domain to its plain value and the inverse. All are pure and
// safe on any thread; value formats hold them as function pointers.

/// An odd, piecewise linear curve on [-1, 1] that is fine near zero: 0.5 maps to 0.16. Saturates outside.
float curveFromNormalized(float position);
float curveToNormalized(float value);

/// A curve on [0, 1] whose lower 90 % cover the lowest eleventh of the output. Saturates outside.
float segmentedCurveFromNormalized(float position);
float segmentedCurveToNormalized(float value);

/// 2^x and its inverse: octaves to hertz and back.
float exp2Map(float exponent);
float log2Map(float value);

/// The fader law on [-1, 1]: silence, a square law up to -21.6 dB, then linear in decibels through 0 dB at
/// the centre to +36 dB. A gain of zero or less has position -1.
float faderPositionToGain(float position);
float faderGainToPosition(float gain);

/// Octaves to semitones and back.
float scaleBy12(float octaves);
float scaleByTwelfth(float semitones);
