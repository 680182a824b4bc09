#pragma once

// Filter kernels. They read and write exactly the samples they are asked for, need no alignment, and give the
// same bits however a signal is cut into blocks. A recursive state that is not finite at the end of a call
// is cleared, so one bad input sample spoils one block at most.

/// out[i] = sum of taps[k] x in[i - k]. The `numTaps - 1` samples before `in` are the history. Not in place.
void vectorFirFilter(const float* in, float* out, int count, const float* taps, int numTaps);

/// The same for graph blocks: where `in` and `out` are 16-byte aligned it finishes its last group of four,
/// reading and writing up to three samples past `count`, instead of running a scalar tail.
void vectorFirFilterAligned(const float* in, float* out, int count, const float* taps, int numTaps);

/// out[j] = sum of taps[i] x newest[2j + i - (numTaps - 1)], where `newest` is the first new sample and has
/// its history before it. Not in place.
void vectorFirDecimate2(const float* newest, const float* taps, int numTaps, float* out, int numOut);

/// Halves the rate with a half-band low-pass, given as its odd phase (`taps`) and a centre tap of 1/2; its other
/// even taps are zero. The input comes apart in its even and odd samples, the `count` newest before each end:
/// out[j] = even[j - numTaps / 2] / 2 + sum of taps[k] x odd[j - numTaps + k]. The taps are symmetric, as those of a
/// linear-phase filter are, so the two samples that share one are added first: a quarter of the products of the
/// direct form.
void halfbandDecimateKernel(const float* evenEnd, const float* oddEnd, const float* taps, int numTaps, float* out,
                            int count);

/// Doubles the rate of the `count` samples before `historyEnd`, which have `numTaps - 1` more before them.
/// Even outputs are the input delayed by `numTaps / 2`; odd ones are filtered with `taps`, the odd phase of a
/// half-band low-pass, which is symmetric: half a product for each tap. Writes 2 x `count` samples.
void halfbandInterpolateKernel(const float* historyEnd, const float* taps, int numTaps, float* out, int count);

/// One biquad section in direct form I whose coefficients change between segments. The segment lengths add up
/// to `count`; segment s uses {b0, b1, b2, a1, a2} at `coefficients + s * stride`. The state is
/// {x1, x2, y1, y2}. May run in place.
void vectorBiquadSegmentsDouble(const float* in, float* out, int count, const int* segmentLengths,
                                const double* coefficients, int stride, double* state);

/// The same in single precision, with a stride of five.
void vectorBiquadSegments(const float* in, float* out, int count, const int* segmentLengths, const float* coefficients,
                          float* state);

/// Two independent first-order all-pass sections, y[i] = a (x[i] - y[i - 1]) + x[i - 1]. The state is the last
/// input and output of branch 0, then of branch 1. Any output may be any input.
void allpassPairKernel(const float* in0, const float* in1, float* out0, float* out1, int count, float a0, float a1,
                       float* state);
