#pragma once

// Products of two spectra of `size` floats in the layout of `FFT`. A whole product is `size` work
// units, of which a call does [first, first + count); consecutive ranges cover each bin once.

/// out = a x b
void spectrumMultiply(const float* a, const float* b, float* out, int size, int first, int count);

/// out += a x b
void spectrumMultiplyAdd(const float* a, const float* b, float* out, int size, int first, int count);
