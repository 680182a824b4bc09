#pragma once

#include "dsp/wave/Block.h"

/// Room for one sum, in storage that it borrows and writes before it reads. Filling it with the value that it
/// holds already costs nothing.
class SumBuffer {
public:
    explicit SumBuffer(float* samples) : samples(samples) {}

    float* samplesToWrite() {
        numFilled = 0;
        return samples;
    }
    const float* fill(float value, int numSamples);

private:
    float* samples;
    int numFilled = 0;
};

/// Adds up `start + source x level + ...` for one block, touching as few samples as it can: constants are summed
/// as one number, a level of 0 adds nothing, and a lone source at a level of 1 is handed on by pointer.
class SlotSum {
public:
    SlotSum(const wave::Block& start, SumBuffer& buffer, int numSamples) : buffer(buffer), numSamples(numSamples) {
        adopt(start);
    }

    // Inline: in short blocks a sum of constants and pointers costs less than the call.
    void add(const wave::Block& source, const wave::Block& level) {
        if (level.isConstant && level[0] == 0)
            return;
        if (isConstant && constant == 0 && level.isConstantAt(1)) {
            adopt(source);
        } else if (isConstant && source.isConstant && level.isConstant) {
            constant = source[0] * level[0] + constant;
            samples = nullptr;
        } else {
            addSamples(source, level);
        }
    }
    /// NaN becomes `low`.
    void clamp(float low, float high);
    wave::Block finish() { return {samples ? samples : buffer.fill(constant, numSamples), isConstant}; }

private:
    void adopt(const wave::Block& block) {
        samples = block.samples;
        isConstant = block.isConstant;
        constant = block[0];
    }
    void addSamples(const wave::Block& source, const wave::Block& level);

    SumBuffer& buffer;
    int numSamples;
    const float* samples = nullptr; ///< Null for a constant that no block holds yet.
    bool isConstant = true;
    float constant = 0;
};
