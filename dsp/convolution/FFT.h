#pragma once

#include "dsp/wave/AlignedBuffer.h"

#include <span>
#include <vector>

/// The tables of a real FFT of one size. `FFTStepper` runs the transforms.
///
/// A spectrum of N samples is N floats: DC, the real parts of bins 1 to N/2 - 1, the Nyquist value,
/// then the imaginary parts of bins 1 to N/2 - 1, for the kernel e^(+j 2 pi k n / N). Neither
/// direction is scaled. Setting up allocates.
class FFT {
public:
    enum class Window { rectangular, hann, hamming, kaiser };

    /// The first two passes work on eight values at a time.
    static constexpr int minSize = 8;
    static constexpr float defaultAttenuationDb = 60.0f;

    explicit FFT(int requestedSize) { initialize(requestedSize); }

    /// Takes the smallest power of two that holds `requestedSize`. Steppers made before do not follow.
    void initialize(int requestedSize);

    /// Chooses the analysis window, at first a Hann window. Only the Kaiser window has an attenuation.
    void setWindow(Window type, float attenuationDb = defaultAttenuationDb);

    [[nodiscard]] int size() const { return static_cast<int>(bitReverse_.size()); }
    [[nodiscard]] int log2Size() const { return log2Size_; }
    [[nodiscard]] float inverseSize() const { return 1.0f / static_cast<float>(size()); }

    /// For the caller to multiply a frame by; the transforms do not.
    [[nodiscard]] std::span<const float> window() const { return window_; }

    /// Turns the magnitude of a windowed sine's bin into its amplitude.
    [[nodiscard]] float windowScale() const { return windowScale_; }

    /// Work units of one of the passes 1 to `log2Size() - 1`, and of all. Units take about equally long.
    [[nodiscard]] int passCost(int pass) const;
    [[nodiscard]] int totalCost() const { return totalCost_; }

    [[nodiscard]] const int* bitReverse() const { return bitReverse_.data(); }

    /// The angles i pi / (2 `span`) for i below `span`, in groups of four sines and four cosines.
    [[nodiscard]] const float* twiddles(int span) const { return twiddles_.data() + twiddleOffset(span); }

private:
    static constexpr int twiddleOffset(int span) { return 2 * span - minSize; }

    void buildTwiddles();
    void buildWindow();

    std::vector<int> bitReverse_;
    AlignedFloatBuffer twiddles_;
    int log2Size_ = 0;
    int totalCost_ = 0;
    Window windowType = Window::hann;
    float windowAttenuationDb = defaultAttenuationDb;
    std::vector<float> window_;
    float windowScale_ = 0.0f;
};
