#include "dsp/convolution/SpectrumKernels.h"

#include "dsp/kernels/Float4.h"

namespace {

/// The bins that are complete after so many work units, in whole groups of four.
int binsAfter(int units) {
    return (units / 2) & ~(simd::lanes - 1);
}

template <typename Store>
void multiplyBins(const float* a, const float* b, float* out, int size, int first, int count, Store store) {
    const int half = size / 2;
    const int end = binsAfter(first + count);
    for (int k = binsAfter(first); k < end; k += simd::lanes) {
        const simd::Float4 realA = simd::load(a + k);
        const simd::Float4 realB = simd::load(b + k);
        const simd::Float4 imaginaryA = simd::load(a + half + k);
        const simd::Float4 imaginaryB = simd::load(b + half + k);
        simd::Float4 real = realA * realB - imaginaryA * imaginaryB;
        simd::Float4 imaginary = realA * imaginaryB + imaginaryA * realB;
        if (k == 0) {
            // The first lane is no complex bin: it holds the two real ones, DC and Nyquist.
            real = _mm_move_ss(real.v, (realA * realB).v);
            imaginary = _mm_move_ss(imaginary.v, (imaginaryA * imaginaryB).v);
        }
        store(out + k, real);
        store(out + half + k, imaginary);
    }
}

} // namespace

void spectrumMultiply(const float* a, const float* b, float* out, int size, int first, int count) {
    multiplyBins(a, b, out, size, first, count, [](float* to, simd::Float4 x) { simd::store(to, x); });
}

void spectrumMultiplyAdd(const float* a, const float* b, float* out, int size, int first, int count) {
    multiplyBins(a, b, out, size, first, count, [](float* to, simd::Float4 x) { simd::store(to, simd::load(to) + x); });
}
