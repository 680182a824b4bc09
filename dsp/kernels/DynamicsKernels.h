#pragma once

// The gain computers and the envelope follower of a dynamics processor. Pointers are per-sample blocks, worked
// on in groups of four like those of VectorKernels.h; the padding never reaches a state.
//
// "Reduction" kernels take a level in dB and give a reduction r in dB. "Gain" kernels take an amplitude and
// give the fraction of the signal to remove, 1 - 10^(-r / 20), unless they say otherwise.

/// From this value up a compression ratio counts as infinite.
inline constexpr float infiniteRatio = 99.9999f;

/// Compression with a quadratic knee centred on the threshold and a reduction of at most `limitDb`.
void detectorKneeGainKernel(const float* amplitude, const float* thresholdDb, const float* kneeDb, const float* ratio,
                            const float* limitDb, float* out, int count);
void detectorKneeReductionKernel(const float* levelDb, const float* thresholdDb, const float* kneeDb,
                                 const float* ratio, const float* limitDb, float* out, int count);

/// Compression with a hard knee and no limit.
void detectorRatioGainKernel(const float* amplitude, const float* thresholdDb, const float* ratio, float* out,
                             int count);

/// Limiting: removes whatever exceeds the threshold.
void detectorThresholdClipKernel(const float* amplitude, const float* thresholdDb, float* out, int count);

/// Soft clipping, 1 - 1 / (1 + |a x|), with `a` such that full scale is brought down to the threshold.
void detectorClipGainKernel(const float* amplitude, float thresholdDb, float limitDb, float* out, int count);

/// Expansion with a knee below the threshold. It closes once the level is more than `hysteresisDb` below the
/// threshold and opens as soon as the level is above it; `open` carries that from block to block.
/// The gain form gives the gain itself, 10^(-r / 20).
void detectorHysteresisGainKernel(const float* amplitude, const float* thresholdDb, const float* ratio,
                                  const float* limitDb, float hysteresisDb, float kneeDb, bool& open, float* out,
                                  int count);
void detectorHysteresisReductionKernel(const float* levelDb, const float* thresholdDb, const float* ratio,
                                       const float* limitDb, float hysteresisDb, float kneeDb, bool& open, float* out,
                                       int count);

/// The one-pole coefficient that covers nine tenths of a step in `samples`; 1 for no time at all.
/// It is the value that `capacitorEnvelopeKernel` uses, and does not call the C runtime.
float envelopeCoefficient(float samples);

/// Which of `capacitorEnvelopeKernel`'s times hold one value throughout: their coefficients are then worked out for
/// the first stretch of samples alone, and serve the rest.
struct SteadyEnvelopeTimes {
    bool attack = false;
    bool release = false;
};

/// A one-pole follower with one time for a rising input and one for a falling one; `timeScale` is the number of
/// samples per unit of time. Writes exactly `count` samples. A state that ends up not finite is cleared.
void capacitorEnvelopeKernel(const float* in, const float* attackTimes, const float* releaseTimes, float* out,
                             float timeScale, double& state, int count, SteadyEnvelopeTimes steady = {});

/// `capacitorEnvelopeKernel` for times that stand still, given as their coefficients. Writes exactly `count` samples.
void constantEnvelopeKernel(const float* in, double attack, double release, float* out, double& state, int count);

/// The same for an input that holds the value `target` throughout, where `coefficient` is that of the side on which
/// the envelope starts. The distance left to go shrinks by the same factor at each sample, so a group of four waits
/// for the group before through one product alone. Writes exactly `count` samples.
void steadyInputEnvelopeKernel(float target, double coefficient, float* out, double& state, int count);
