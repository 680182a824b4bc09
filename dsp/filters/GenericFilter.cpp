#include "dsp/filters/GenericFilter.h"

#include "dsp/filters/ParallelFilterUnit.h"
#include "dsp/kernels/Float4.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Above every audible frequency, so a low-pass starts as open as its unit allows.
constexpr float highestLog2Hz = 20.0f;

// A segment ends after this many samples, or sooner if the cut-off has moved this far.
constexpr int longestSegment = 32;
constexpr float segmentOctaves = 0.1f;

} // namespace

int GenericFilter::Controls::segmentLength(int start, int numSamples) const {
    if (isConstant)
        return numSamples - start;
    const int limit = std::min(numSamples, start + longestSegment);
    int end = start + 1;
    while (end < limit && std::abs(log2Hz[end] - log2Hz[start]) <= segmentOctaves)
        ++end;
    return end - start;
}

GenericFilter::GenericFilter(wave::Environment& environment)
    : Filter(environment), frequency(environment, highestLog2Hz), mix(environment, 1.0f), resonance(environment, 0.0f) {
    environment.addResettable(*this);
}

GenericFilter::~GenericFilter() {
    if (sharedUnit != nullptr)
        sharedUnit->removeListener(*this);
}

void GenericFilter::reset() {
    if (sharedUnit != nullptr)
        sharedUnit->reset();
    else if (unit != nullptr)
        unit->reset();
}

void GenericFilter::process(const wave::Block& in, float* out, int numSamples, wave::Trigger /*trigger*/) {
    const bool followsLastBlock = continuity.next(environment(), numSamples);
    if (sharedUnit != nullptr) {
        deliver(sharedUnit->pullLane(*this, numSamples));
    } else if (prepareInputs(numSamples) && unit != nullptr) {
        // What the unit heard before it rested, or before a block in which nobody pulled this node, is stale: replayed,
        // it would run into the new sound, and a state grown huge on huge input could overflow.
        if (std::exchange(unitRested, false) || !followsLastBlock)
            unit->reset();
        configure(*unit);
        unit->run(in.samples, out, controls, numSamples);
        deliver(applyMix(in, out, numSamples));
    } else {
        unitRested = true;
        deliver(in);
    }
}

bool GenericFilter::prepareInputs(int numSamples) {
    const wave::Block frequencies = frequency.pull(numSamples);
    const wave::Block resonances = resonance.pull(numSamples);
    const bool isModulated = resonanceModulationEnabled && resonanceModulation != nullptr;
    controls = {.log2Hz = frequencies.samples,
                .resonance = resonances.samples,
                .modulation = isModulated ? resonanceModulation->pullBlock(numSamples).samples : nullptr,
                .isConstant = frequencies.isConstant && resonances.isConstant && !isModulated};
    mixBlock = mix.pull(numSamples);
    return !mixBlock.isConstantAt(0.0f);
}

void GenericFilter::configure(FilterUnit& target) const {
    target.response.assignFrom(response);
    target.slope.assignFrom(slope);
}

wave::Block GenericFilter::applyMix(const wave::Block& in, float* filtered, int numSamples) const {
    if (!mixBlock.isConstantAt(1.0f)) {
        const auto blend = [](simd::Float4 dry, simd::Float4 wet, simd::Float4 amount) {
            return dry + (wet - dry) * amount;
        };
        simd::transform(filtered, numSamples, blend, in.samples, filtered, mixBlock.samples);
    }
    return {filtered};
}
