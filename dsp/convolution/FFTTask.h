#pragma once

#include "core/tasks/GranularTask.h"
#include "dsp/convolution/FFTStepper.h"

#include <span>

/// Work on an `FFTStepper` that can be spread over several blocks. One granule is one work unit.
class FFTTask : public GranularTask {
public:
    /// Must be set before the task is scheduled.
    FFTStepper* stepper = nullptr;
};

/// Transforms the stepper's input.
class FFTCalculateTask : public FFTTask {
public:
    void prepare() override;
    void start() override;
    void run(int firstGranule, int count) override;
};

/// Transforms the spectrum in the stepper's output back.
class FFTCalculateInverseTask : public FFTCalculateTask {
public:
    void start() override;
    void run(int firstGranule, int count) override;
};

/// Fills the stepper's input with `source`, followed by zeros.
class FFTStoreInputTask : public FFTTask {
public:
    void prepare() override;
    void run(int firstGranule, int count) override;

protected:
    std::span<const float> source;
};

/// Stores the product of two steppers' spectra in the stepper's output, or adds it.
class FFTMultiplyTask : public FFTTask {
public:
    void prepare() override;
    void run(int firstGranule, int count) override;

    bool accumulate = false;
    const FFTStepper* inputSpectrum = nullptr;
    const FFTStepper* kernelSpectrum = nullptr;
};
