/*
 * Turns granules into work on steppers. The transforms treat a granule as a unit of budget and
 * leave the position to the stepper, so their slices must come in order after `start`; filling and
 * multiplying work on the range they are given.
 */
#include "dsp/convolution/FFTTask.h"

#include "dsp/convolution/SpectrumKernels.h"

#include <algorithm>

void FFTCalculateTask::prepare() {
    numGranules = stepper->fft().totalCost();
}

void FFTCalculateTask::start() {
    stepper->restart();
}

void FFTCalculateTask::run(int /*firstGranule*/, int count) {
    stepper->forward(count);
}

void FFTCalculateInverseTask::start() {
    stepper->markFinished();
}

void FFTCalculateInverseTask::run(int /*firstGranule*/, int count) {
    stepper->inverse(count);
}

void FFTStoreInputTask::prepare() {
    numGranules = stepper->fft().size();
}

void FFTStoreInputTask::run(int firstGranule, int count) {
    const int end = firstGranule + count;
    // With a source of 5 samples, granules 4 to 7 copy one sample and write three zeros; a range
    // wholly past the source gets only zeros.
    const int sourceEnd = std::clamp(static_cast<int>(source.size()), firstGranule, end);
    float* samples = stepper->input();
    if (sourceEnd > firstGranule)
        std::copy(source.begin() + firstGranule, source.begin() + sourceEnd, samples + firstGranule);
    std::fill(samples + sourceEnd, samples + end, 0.0f);
}

void FFTMultiplyTask::prepare() {
    numGranules = stepper->fft().size();
}

void FFTMultiplyTask::run(int firstGranule, int count) {
    const auto multiply = accumulate ? spectrumMultiplyAdd : spectrumMultiply;
    multiply(inputSpectrum->output(), kernelSpectrum->output(), stepper->output(), stepper->fft().size(), firstGranule,
             count);
}
