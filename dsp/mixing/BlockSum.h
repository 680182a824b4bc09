#pragma once

#include "dsp/kernels/VectorKernels.h"
#include "dsp/wave/Block.h"

/// A weighted sum of blocks that does no needless work: a first term of weight 1 is only pointed at, and the
/// output is written once there is something to multiply or add.
class BlockSum {
public:
    BlockSum(float* out, int numSamples) : out(out), numSamples(numSamples) {}

    void add(const wave::Block& term) {
        if (empty()) {
            sum = term;
            return;
        }
        vectorAdd(sum.samples, term.samples, out, numSamples);
        sum = {out, false};
    }

    void add(const wave::Block& term, float weight) {
        if (std::abs(weight - 1.0f) <= FLT_EPSILON) {
            add(term);
            return;
        }
        if (empty())
            vectorScale(term.samples, weight, out, numSamples);
        else
            vectorScaleAdd(term.samples, weight, sum.samples, out, numSamples);
        sum = {out, false};
    }

    void add(const wave::Block& term, const wave::Block& weights) {
        if (weights.isConstant) {
            add(term, weights[0]);
            return;
        }
        if (empty())
            vectorMultiply(term.samples, weights.samples, out, numSamples);
        else
            vectorMultiplyAdd(term.samples, weights.samples, sum.samples, out, numSamples);
        sum = {out, false};
    }

    bool empty() const { return sum.samples == nullptr; }

    /// The sum, or the samples of `ifEmpty`. It is marked constant only if it is a constant term itself.
    wave::Block result(const wave::Block& ifEmpty) const { return empty() ? wave::Block{ifEmpty.samples, false} : sum; }

private:
    float* out;
    int numSamples;
    wave::Block sum;
};
