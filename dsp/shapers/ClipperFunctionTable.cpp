/*
 * Samples a function at x = i / 255 and reads between the samples, one value or a block at a time.
 */
#include "dsp/shapers/ClipperFunctionTable.h"

#include "dsp/kernels/VectorKernels.h"

#include <algorithm>

void ClipperFunctionTable::fill(const FunctionTableFunction& function) {
    for (int i = 0; i < size; ++i)
        values[i] = static_cast<float>(function.evaluate(i / double{scale}));
    values[size] = values[size - 1];
}

float ClipperFunctionTable::lookUp(float x) const {
    // NaN fails the comparison and becomes 0. An x of 0.5 gives position 127.5, halfway between
    // values 127 and 128.
    const float position = (x > 0.0f ? std::min(x, 1.0f) : 0.0f) * scale;
    const int index = static_cast<int>(position);
    return values[index] + (values[index + 1] - values[index]) * (position - static_cast<float>(index));
}

void ClipperFunctionTable::lookUp(const float* x, float* out, int count) const {
    constexpr float unscaled = 1.0f;
    // The clamped x goes into `out`, which the look-up then reads and overwrites.
    vectorClamp(x, 0.0f, 1.0f, out, count);
    vectorTableLookup(values.data(), 0.0f, 0, scale, size - 1, out, &unscaled, &unscaled, &count, out, count);
}
