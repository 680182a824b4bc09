/*
 * Runs a real FFT in passes that read `input_` and write `output_`, and can stop in the middle of
 * one. A forward transform swaps the buffers between passes; an inverse one starts with a swap and
 * takes the passes in falling order, so both end in `output_`. The budget becomes a position in
 * the pass, and that pass's routine handles the values up to it. `restart` must come before a new
 * forward transform, and `markFinished` before the inverse of a spectrum the caller wrote.
 */
#include "dsp/convolution/FFTStepper.h"

#include "dsp/kernels/Float4.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>
#include <utility>

// Decimation in time. Pass 1 makes 4-point spectra, and every further pass joins the spectra of the
// even and the odd samples, E and O, into one of twice the size, Y. All are in the layout of `FFT`.

namespace {

// Positions stay multiples of eight because `joinFours` and `splitEights` take eight values at a
// time; `runButterflies` rounds to its larger groups itself.
constexpr int sliceGranularity = 8;
constexpr float rootOfHalf = std::numbers::sqrt2_v<float> / 2.0f;

void gatherFours(const FFT& fft, int /*pass*/, const float* in, float* out, int begin, int end) {
    const int quarter = fft.size() / 4;
    for (int i = begin; i < end; i += 4) {
        // i is a multiple of four, so its reversed index lies in the first quarter. At size 16, i
        // = 4 gives 2, and samples 2, 6, 10 and 14 are taken.
        const float* x = in + fft.bitReverse()[i];
        const float even = x[0] + x[2 * quarter];
        const float odd = x[quarter] + x[3 * quarter];
        out[i] = even + odd;
        out[i + 1] = x[0] - x[2 * quarter];
        out[i + 2] = even - odd;
        out[i + 3] = x[quarter] - x[3 * quarter];
    }
}

// Gives four times the samples that `gatherFours` took. As every other pass adds a factor of two,
// a forward and an inverse transform together multiply by the size: 4 x 2 = 8 at size 8.
void scatterFours(const FFT& fft, int /*pass*/, const float* in, float* out, int begin, int end) {
    const int quarter = fft.size() / 4;
    for (int i = begin; i < end; i += 4) {
        const float* y = in + i;
        float* x = out + fft.bitReverse()[i];
        x[0] = y[0] + y[2] + 2.0f * y[1];
        x[quarter] = y[0] - y[2] + 2.0f * y[3];
        x[2 * quarter] = y[0] + y[2] - 2.0f * y[1];
        x[3 * quarter] = y[0] - y[2] - 2.0f * y[3];
    }
}

void joinFours(const FFT& /*fft*/, int /*pass*/, const float* in, float* out, int begin, int end) {
    for (int i = begin; i < end; i += 8) {
        const float* e = in + i;
        const float* o = e + 4;
        // Bin 1 of O is turned by 45 degrees, where sine and cosine are equal. Bin 3 is the
        // conjugate of E minus the turned O, hence `imaginary - e[3]`.
        const float real = rootOfHalf * (o[1] - o[3]);
        const float imaginary = rootOfHalf * (o[1] + o[3]);
        simd::store(out + i, _mm_setr_ps(e[0] + o[0], e[1] + real, e[2], e[1] - real));
        simd::store(out + i + 4, _mm_setr_ps(e[0] - o[0], imaginary + e[3], o[2], imaginary - e[3]));
    }
}

void splitEights(const FFT& /*fft*/, int /*pass*/, const float* in, float* out, int begin, int end) {
    for (int i = begin; i < end; i += 8) {
        const float* p = in + i;
        const float* q = p + 4;
        // p holds the real parts after DC, q the imaginary ones after Nyquist. Turning back by 45
        // degrees makes u + v twice O's real part and v - u twice its imaginary part.
        const float u = rootOfHalf * (p[1] - p[3]);
        const float v = rootOfHalf * (q[1] + q[3]);
        simd::store(out + i, _mm_setr_ps(p[0] + q[0], p[1] + p[3], 2.0f * p[2], q[1] - q[3]));
        simd::store(out + i + 4, _mm_setr_ps(p[0] - q[0], u + v, 2.0f * q[2], v - u));
    }
}

/// Access to one bin, and to the bin that mirrors it.
struct OneBin {
    static float load(const float* at) { return *at; }
    static void store(float* at, float x) { *at = x; }
    static float loadMirrored(const float* at) { return *at; }
    static void storeMirrored(float* at, float x) { *at = x; }
};

/// Access to four rising bins, and to their four mirror images, which fall.
struct FourBins {
    static simd::Float4 reversed(simd::Float4 x) { return _mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(0, 1, 2, 3)); }
    static simd::Float4 load(const float* at) { return simd::load(at); }
    static void store(float* at, simd::Float4 x) { simd::store(at, x); }
    // `at` is the mirror of the lowest bin, and the other mirrors lie below it: with span 8 and i
    // = 4 it is bin 12, so bins 9 to 12 are loaded and reversed.
    static simd::Float4 loadMirrored(const float* at) { return reversed(simd::load(at - 3)); }
    static void storeMirrored(float* at, simd::Float4 x) { simd::store(at - 3, reversed(x)); }
};

/// The butterflies on one block of 4 `span` values: E and O in, Y out.
struct Join {
    /// The bins at DC and Nyquist, which are real.
    static void edges(const float* in, float* out, int span) {
        out[0] = in[0] + in[2 * span];
        // At bin `span` the twiddle is j, so the Nyquist value of E becomes the real part and that
        // of O the imaginary one.
        out[span] = in[span];
        out[2 * span] = in[0] - in[2 * span];
        out[3 * span] = in[3 * span];
    }

    template <typename Bins>
    static void bins(const float* in, float* out, int span, int i, const float* sine) {
        const auto s = Bins::load(sine);
        const auto c = Bins::load(sine + simd::lanes);
        const auto realE = Bins::load(in + i);
        const auto imaginaryE = Bins::load(in + span + i);
        const auto realO = Bins::load(in + 2 * span + i);
        const auto imaginaryO = Bins::load(in + 3 * span + i);
        const auto real = realO * c - imaginaryO * s;
        const auto imaginary = imaginaryO * c + realO * s;
        Bins::store(out + i, realE + real);
        Bins::store(out + 2 * span + i, imaginaryE + imaginary);
        // Bin 2 `span` - i is the conjugate of E minus the turned O, which flips the sign of its
        // imaginary part.
        Bins::storeMirrored(out + 2 * span - i, realE - real);
        Bins::storeMirrored(out + 4 * span - i, imaginary - imaginaryE);
    }
};

/// Undoes `Join`, but for a factor of two.
struct Split {
    static void edges(const float* in, float* out, int span) {
        out[0] = in[0] + in[2 * span];
        out[span] = 2.0f * in[span];
        out[2 * span] = in[0] - in[2 * span];
        out[3 * span] = 2.0f * in[3 * span];
    }

    template <typename Bins>
    static void bins(const float* in, float* out, int span, int i, const float* sine) {
        const auto s = Bins::load(sine);
        const auto c = Bins::load(sine + simd::lanes);
        const auto realLow = Bins::load(in + i);
        const auto imaginaryLow = Bins::load(in + 2 * span + i);
        const auto realHigh = Bins::loadMirrored(in + 2 * span - i);
        const auto imaginaryHigh = Bins::loadMirrored(in + 4 * span - i);
        const auto real = realLow - realHigh;
        const auto imaginary = imaginaryLow + imaginaryHigh;
        Bins::store(out + i, realLow + realHigh);
        Bins::store(out + span + i, imaginaryLow - imaginaryHigh);
        // O is turned back by the conjugate twiddle, c - js.
        Bins::store(out + 2 * span + i, real * c + imaginary * s);
        Bins::store(out + 3 * span + i, imaginary * c - real * s);
    }
};

/// A pass from the third on. Four butterflies move sixteen values; a slice does the groups that end in it.
template <typename Butterfly>
void runButterflies(const FFT& fft, int pass, const float* in, float* out, int begin, int end) {
    constexpr int groupSize = 4 * simd::lanes;
    const int span = 1 << (pass - 1);
    const float* twiddles = fft.twiddles(span);

    // Goes back to the group that the last slice left unfinished: if that one ended at 24, only
    // values 0 to 15 were done, and this one begins at 16.
    for (int position = begin - begin % groupSize; position + groupSize <= end; position += groupSize) {
        const int block = position & ~(4 * span - 1);
        const int first = (position - block) / 4;
        if (first > 0) {
            Butterfly::template bins<FourBins>(in + block, out + block, span, first, twiddles + 2 * first);
            continue;
        }
        // The first group of a block holds the real bins, so it goes through `edges` and then bins
        // 1 to 3 singly: 4 + 3 x 4 = 16 values.
        Butterfly::edges(in + block, out + block, span);
        for (int i = 1; i < simd::lanes; ++i)
            Butterfly::template bins<OneBin>(in + block, out + block, span, i, twiddles + i);
    }
}

// By pass number less one; the last entry serves all further passes.
constexpr std::array forwardPasses{gatherFours, joinFours, runButterflies<Join>};
constexpr std::array inversePasses{scatterFours, splitEights, runButterflies<Split>};

constexpr std::size_t routineOf(int pass) {
    return std::min(static_cast<std::size_t>(pass), forwardPasses.size()) - 1;
}

} // namespace

FFTStepper::FFTStepper(const FFT& fft) : fft_(&fft), input_(fft.size()), output_(fft.size()) {}

void FFTStepper::forward(int budget) {
    while (stage < fft_->log2Size() && advancePass(forwardPasses[routineOf(stage)], budget)) {
        enterPass(stage + 1);
        // There is no swap after the last pass, so the result stays in `output_`.
        if (stage < fft_->log2Size())
            std::swap(input_, output_);
    }
}

void FFTStepper::inverse(int budget) {
    // A finished spectrum has no pass to complete: it is swapped into `input_` at once, even with
    // a budget of 0.
    while (stage == fft_->log2Size() || advancePass(inversePasses[routineOf(stage)], budget)) {
        if (stage == 1) {
            restart();
            return;
        }
        std::swap(input_, output_);
        enterPass(stage - 1);
    }
}

void FFTStepper::enterPass(int pass) {
    stage = pass;
    position = 0;
    passDone = 0;
}

bool FFTStepper::advancePass(Pass runPass, int& budget) {
    const int cost = fft_->passCost(stage);
    const int spent = std::clamp(budget, 0, cost - passDone);
    budget -= spent;
    passDone += spent;

    // At size 16, pass 1 costs 48 units: 20 reach value 6, so nothing runs yet; 40 reach 13, so 8
    // values are done; 48 reach 16. The product needs 64 bits, as it gets to 2^32 at size 65536.
    const int reached = static_cast<int>(std::int64_t{fft_->size()} * passDone / cost);
    const int end = reached - reached % sliceGranularity;
    runPass(*fft_, stage, input_.data(), output_.data(), position, end);
    position = end;
    return passDone == cost;
}
