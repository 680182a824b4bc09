#pragma once

#include "dsp/wave/AlignedBuffer.h"

namespace sr {

/// The transition band of the short half-band filter between 2x and 4x, as a share of the lower rate.
inline constexpr float halfbandTransition = 0.5f;

/// The sharp filter gets no steeper than this, however low the rate.
inline constexpr float narrowestTransition = 0.09f;

/// The taps of one FIR filter.
struct FIRDesign {
    AlignedFloatBuffer coefficients;

    int length() const { return coefficients.size(); }
};

/// The transition band from the pass-band edge to its image, as a share of the rate.
float sharpTransition(float sampleRate, float passbandHz);

/// Kaiser's estimate of the length, brought to the nearest multiple of 2 x `factor`, plus one.
int kaiserTapCount(float attenuationDb, int factor, float transition);

/// A Kaiser-windowed sinc with its cut-off at 1 / `factor` of the Nyquist frequency and unit gain at DC.
FIRDesign designKaiserLowpass(float attenuationDb, int factor, float transition);

/// The phases 1 to `factor` - 1 of an interpolation filter, row after row. Phase 0 is a plain delay.
FIRDesign makePolyphase(int factor, const FIRDesign& prototype);

/// The base-rate samples that an FIR interpolator and decimator add together; 0 for a factor below 2.
int firLatency(int factor, float sampleRate, float attenuationDb, float passbandHz);

} // namespace sr
