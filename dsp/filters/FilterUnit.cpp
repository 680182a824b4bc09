/*
 * Designs a block segment by segment, each from the controls at its first sample, then filters the
 * whole block in one call.
 */
#include "dsp/filters/FilterUnit.h"

GenericFilter::FilterUnit::FilterUnit(wave::Environment& environment) : Component(environment) {
    // A segment holds at least one sample, so a full block needs no more entries.
    segmentLengths.reserve(static_cast<std::size_t>(environment.maxBlockSize()));
}

void GenericFilter::FilterUnit::run(const float* in, float* out, const Controls& controls, int numSamples) {
    updateSlope();
    segmentLengths.clear();
    for (int start = 0; start < numSamples; start += segmentLengths.back()) {
        setSegmentCoefficients(static_cast<int>(segmentLengths.size()), controls.log2Hz[start],
                               controls.resonanceAt(start));
        segmentLengths.push_back(controls.segmentLength(start, numSamples));
    }
    process(in, out);
}
