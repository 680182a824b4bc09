/*
 * Averages squares with a running sum: each new sub-block enters it, and the one `windowCount`
 * sub-blocks older, kept in a ring, leaves. `process` settles the window for the block, then
 * passes the input without averaging, averages by samples or averages by sub-blocks. The sum must
 * match what the ring gives back later, so `restart` clears both together.
 */
#include "dsp/levels/RMSFilter.h"

#include "dsp/kernels/Float4.h"
#include "dsp/kernels/VectorKernels.h"

#include <algorithm>
#include <cmath>

using simd::Float4;

RMSFilter::RMSFilter(wave::Environment& environment, float maxWindowMs)
    : Filter(environment), window(environment, 0.0f, 0.0f, maxWindowMs), subBlockSums(environment),
      maxWindowMs(maxWindowMs) {
    RMSFilter::reset();
    environment.addResettable(*this);
}

void RMSFilter::setSubBlockMs(float milliseconds) {
    subBlockMs = milliseconds;
    reset();
}

void RMSFilter::reset() {
    subBlockLength = std::max(static_cast<int>(subBlockMs * 0.001 * environment().sampleRate()), 1);
    // Needs the new `subBlockLength`, since the ring is sized in sub-blocks.
    subBlockSums.setMaxDelay(subBlocksIn(maxWindowMs));
    windowCount = 0;
}

void RMSFilter::propertyChanged(AbstractProperty& /*property*/) {
    // `subBlocksIn` gives at least 1, so the next `process` sees a change, recomputes the
    // normalisation and restarts.
    windowCount = 0;
}

int RMSFilter::subBlocksIn(float milliseconds) const {
    const float bounded = milliseconds > 0.0f ? std::min(milliseconds, maxWindowMs) : 0.0f;
    // Zero, negative and NaN windows give 1. With 48-sample sub-blocks at 48 kHz, 10 ms is 480
    // samples, so 10 + 1 = 11 sub-blocks.
    return 1 + static_cast<int>(bounded * 0.001 * environment().sampleRate()) / subBlockLength;
}

void RMSFilter::restart() {
    subBlockSums.clear();
    windowSum = 0.0;
    subBlockSum = 0.0;
    subBlockFill = 0;
    meanSquare = 0.0f;
}

void RMSFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    if (const int count = subBlocksIn(window.pull(numSamples)[0]); count != windowCount) {
        windowCount = count;
        // The ring and the sums hold unscaled squares; the scale enters only here, squared.
        normalisation = scale * scale / static_cast<float>(count * subBlockLength);
        restart();
    }
    if (windowCount * subBlockLength < 2)
        return passWithoutWindow(in.samples, out, numSamples);

    if (subBlockLength == 1)
        averageSamples(in.samples, out, numSamples);
    else
        averageSubBlocks(in.samples, out, numSamples);
    // The root is taken of the output alone: `meanSquare` stays a power, because later blocks may
    // repeat it.
    if (domain == Domain::amplitude) {
        const auto root = [](Float4 x) { return sqrt(x); };
        simd::transform(out, numSamples, root, out);
    }
    // Subtraction cannot take an infinity or NaN out of a running sum again, so the whole state
    // starts afresh.
    if (!std::isfinite(windowSum + subBlockSum))
        restart();
}

void RMSFilter::passWithoutWindow(const float* in, float* out, int numSamples) {
    if (domain == Domain::power) {
        const auto power = [factor = scale * scale](Float4 x) { return x * x * factor; };
        simd::transform(out, numSamples, power, in);
    } else if (scale == 1.0f) {
        deliver(in);
    } else {
        vectorScale(in, scale, out, numSamples);
    }
}

void RMSFilter::averageSamples(const float* in, float* out, int numSamples) {
    float* squares = environment().scratch();
    vectorMultiply(in, in, squares, numSamples);
    // Written before reading, because with a window shorter than the block some squares enter and
    // leave within the same call. `out` holds the leaving squares until the loop overwrites them.
    subBlockSums.write(squares, numSamples);
    subBlockSums.read(windowCount, out, numSamples);

    // Rounding can leave the sum just under zero. As a branch, the test stays off the chain of additions.
    double sum = windowSum;
    const double factor = normalisation;
    for (int i = 0; i < numSamples; ++i) {
        sum += static_cast<double>(squares[i]) - out[i];
        if (sum < 0.0) [[unlikely]]
            sum = 0.0;
        out[i] = static_cast<float>(factor * sum);
    }
    windowSum = sum;
}

void RMSFilter::averageSubBlocks(const float* in, float* out, int numSamples) {
    for (int i = 0; i < numSamples; ++i) {
        subBlockSum += in[i] * in[i];
        if (++subBlockFill == subBlockLength) {
            // The window takes the sum as it is stored, so that exactly the same amount leaves it later.
            const auto entering = static_cast<float>(subBlockSum);
            // Must come before the push: at this point the entry `windowCount` places back is the
            // oldest in the window.
            const float leaving = subBlockSums.at(subBlockSums.writePosition() - windowCount);
            subBlockSums.push(entering);
            windowSum = std::max(windowSum + entering - leaving, 0.0);
            meanSquare = static_cast<float>(normalisation * windowSum);
            subBlockSum = 0.0;
            subBlockFill = 0;
        }
        // Holds the last mean until a sub-block is complete; a partly filled one carries over into
        // the next call.
        out[i] = meanSquare;
    }
}
