#pragma once

// Element-wise block kernels. They work in groups of four, so they read and write up to three samples past
// `count`, for which every graph block has room. `out` may be one of the inputs. A count below 1 does nothing.

/// out = value
void vectorFill(float value, float* out, int count);

/// out = a + b
void vectorAdd(const float* a, const float* b, float* out, int count);

/// out = a x b
void vectorMultiply(const float* a, const float* b, float* out, int count);

/// out = a x gain
void vectorScale(const float* a, float gain, float* out, int count);

/// out = a x b + c
void vectorMultiplyAdd(const float* a, const float* b, const float* c, float* out, int count);

/// out = a x gain + c
void vectorScaleAdd(const float* a, float gain, const float* c, float* out, int count);

/// out = in, limited to [low, high]; NaN becomes `low`.
void vectorClamp(const float* in, float low, float high, float* out, int count);

/// out = 20 log10 |in|, at least -180 dB.
void vectorAmplToDb(const float* in, float* out, int count);

/// out = 10^(in / 20)
void vectorDbToAmpl(const float* in, float* out, int count);

/// The fraction of a signal to remove, as a reduction in dB: 0.5 gives 6.02. At most 180 dB.
void vectorAmplGcToDb(const float* in, float* out, int count);

/// The inverse, 1 - 10^(-in / 20), which keeps its relative accuracy for the smallest reductions.
void vectorDbToAmplGc(const float* in, float* out, int count);

/// Table look-up with linear interpolation, for exactly `count` samples in consecutive segments. In segment s,
/// position = in x scale x segmentScales[s] - bias, the index is (floor(position) - offset) & mask, and the
/// result is multiplied by segmentGains[s]. The table holds mask + 2 entries.
void vectorTableLookup(const float* table, float bias, int offset, float scale, int mask, const float* in,
                       const float* segmentScales, const float* segmentGains, const int* segmentLengths, float* out,
                       int count);
