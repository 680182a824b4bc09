#pragma once

#include "dsp/sr/FIRConverter.h"
#include "dsp/wave/BlockContinuity.h"
#include "dsp/wave/Filter.h"

// The graph nodes between an environment and its sub-environment. At factor 1 they relay their input: a pull
// then goes straight to it, and costs nothing here. Those that have a state register themselves for resets.

namespace sr {

class ConverterFilterBase : public wave::Filter {
protected:
    ConverterFilterBase(wave::Environment& environment, ConverterStyle& style) : Filter(environment), style(style) {}

    int factor() const { return style.currentFactor(); }

    /// Runs `converter` over `numSamples` base-rate samples, or hands on the input.
    void convert(ConverterBase& converter, const wave::Block& in, float* out, int numSamples);

    /// Delivers `in` at factor 1, and relays the input until the shortcuts end, as a change of factor ends them.
    /// Whoever re-connects `input` while blocks run ends them too.
    void handOnInput(const wave::Block& in);

    /// A converter that missed a block forgets what it heard before the gap, as a delay line does.
    bool continuesLastBlock(int numSamples) { return continuity.next(environment(), numSamples); }
    /// For a node that takes over another's state, as if it had heard the same input.
    void continueAs(const ConverterFilterBase& other) { continuity = other.continuity; }

private:
    ConverterStyle& style;
    wave::BlockContinuity continuity;
};

/// Lives in the sub-environment and pulls an input at the base rate. `process` counts base-rate samples.
class InterpolatorFilterBase : public ConverterFilterBase {
protected:
    using ConverterFilterBase::ConverterFilterBase;

    void produce(float* out, int numSamples, wave::Trigger trigger) override;

    /// Whether the block being processed follows one that this node did not compute.
    bool missedABlock = false;
};

/// Lives in the style's environment and pulls an oversampled input.
class DecimatorFilterBase : public ConverterFilterBase {
protected:
    explicit DecimatorFilterBase(ConverterStyle& style) : ConverterFilterBase(style.environment(), style) {}

    void produce(float* out, int numSamples, wave::Trigger trigger) override;
};

class InterpolatorFilter : public InterpolatorFilterBase {
public:
    InterpolatorFilter(wave::SubEnvironment& subEnvironment, ConverterStyle& style);

    void reset() override { interpolator.reconfigure(); }

    /// Whether this filter would give the same output as `other` for the same input from here on.
    [[nodiscard]] bool hasSameStateAs(const InterpolatorFilter& other) const {
        return interpolator.hasSameStateAs(other.interpolator);
    }
    /// Takes over the state of an interpolator of the same style, as if it had heard the same input.
    void copyStateFrom(const InterpolatorFilter& other) {
        interpolator.copyStateFrom(other.interpolator);
        continueAs(other);
    }

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    Interpolator interpolator;
};

class DecimatorFilter : public DecimatorFilterBase {
public:
    explicit DecimatorFilter(ConverterStyle& style);

    void reset() override { decimator.reconfigure(); }

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    Decimator decimator;
};

/// Keeps every factor-th sample without filtering: free of latency, and good enough for a meter.
class SkipDecimatorFilter : public DecimatorFilterBase {
public:
    explicit SkipDecimatorFilter(ConverterStyle& style) : DecimatorFilterBase(style) {}

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;
};

} // namespace sr
