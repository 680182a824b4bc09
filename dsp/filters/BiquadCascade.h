#pragma once

#include "dsp/filters/BiquadCoefficients.h"

#include <array>
#include <span>

/// The memory of up to eight second-order sections in series, and the loops that run them.
///
/// Direct form I, so coefficients may change between any two samples. Each sample passes through
/// all sections before the next is read: the processor then overlaps the sections' feedback paths,
/// which a pass per section would wait for one after the other. Five multiplications per section
/// and sample; never allocates.
class BiquadCascade {
public:
    static constexpr int maxSections = 8;

    /// A stretch of one signal with the cascade it runs through. `in` and `out` may be the same.
    struct Lane {
        BiquadCascade& cascade;
        std::span<const BiquadCoefficients> sections;
        const float* in;
        float* out;
    };

    /// The two newest samples at one point of the chain.
    template <typename Value>
    struct History {
        Value last;
        Value beforeLast;
    };

    /// Sets every remembered input and output sample to `value`.
    void reset(double value = 0.0);

    /// Clears the memory if a NaN or an infinity got in, which the feedback would keep for ever.
    void clearIfNotFinite();

    /// Filters `n` samples through one to `maxSections` sections. `in` and `out` may be the same.
    void process(std::span<const BiquadCoefficients> sections, const float* in, float* out, int n);

    /// Filters two signals, for the price of one if they have equally many sections.
    static void processPair(const Lane& first, const Lane& second, int n);

private:
    /// Entry k is the input of section k, and so the output of section k - 1.
    std::array<History<double>, maxSections + 1> histories{};
};
