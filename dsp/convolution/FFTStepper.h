#pragma once

#include "dsp/convolution/FFT.h"

/// A transform that can be run a slice at a time. How it is sliced does not change the result.
///
///     std::copy_n(samples, fft.size(), stepper.input());
///     stepper.restart();
///     stepper.forward(fft.totalCost()); // or in several calls whose budgets add up to that
///     use(stepper.output());
///
/// Allocates only at construction.
class FFTStepper {
public:
    explicit FFTStepper(const FFT& fft);

    [[nodiscard]] const FFT& fft() const { return *fft_; }

    /// Where a forward transform takes its samples from. Every transform overwrites it.
    [[nodiscard]] float* input() { return input_.data(); }

    /// Where a finished transform leaves its result, and an inverse one takes its spectrum from.
    [[nodiscard]] float* output() { return output_.data(); }
    [[nodiscard]] const float* output() const { return output_.data(); }

    /// Readies a forward transform of `input`.
    void restart() { enterPass(1); }

    /// Declares `output` a spectrum, as after a forward transform, which readies an inverse one.
    void markFinished() { enterPass(fft_->log2Size()); }

    /// Each spends up to `budget` work units, and stops when the transform is done.
    void forward(int budget);
    void inverse(int budget);

private:
    using Pass = void (*)(const FFT& fft, int pass, const float* in, float* out, int begin, int end);

    void enterPass(int pass);

    /// Takes what the current pass still needs from `budget`. True if that completed the pass.
    bool advancePass(Pass runPass, int& budget);

    const FFT* fft_;
    AlignedFloatBuffer input_;
    AlignedFloatBuffer output_;
    int stage = 1;    ///< The current pass; `log2Size` once the forward transform is finished.
    int position = 0; ///< Values of the current pass that are done.
    int passDone = 0; ///< Work units of the current pass that are spent.
};
