/*
 * Wires four filter sections and a mixer to one input, then pulls the ends of those chains for
 * each block and delivers them as two bands. All sections read their frequency from the same
 * signal, so both bands move together. The wiring stays fixed; the processing property only
 * selects which chain feeds the low band.
 */
#include "dynamics/modules/CrossoverFilter.h"

DynamicsEngine::CrossoverFilter::CrossoverFilter(wave::Environment& environment, wave::Producer& input,
                                                 wave::Producer& log2Hz)
    : MultiProducer(environment, 2, wave::OwnBuffer::no), highPass1(environment), highPass2(environment),
      lowPass1(environment), lowPass2(environment), subtractMixer(environment) {
    const auto connect = [&log2Hz](EQFilter& filter, EQFilter::Shape shape, wave::Producer& from) {
        filter.coefficientCalculation = EQFilter::CoefficientCalculation::bilinear;
        filter.slope = EQFilter::Slope::db12;
        filter.shape = shape;
        filter.frequency.source = &log2Hz;
        filter.input = &from;
    };
    connect(highPass1, EQFilter::Shape::highPass, input);
    connect(highPass2, EQFilter::Shape::highPass, highPass1);
    connect(lowPass1, EQFilter::Shape::lowPass, input);
    connect(lowPass2, EQFilter::Shape::lowPass, lowPass1);
    subtractMixer.inputs = {{1.0f, &input}, {-1.0f, &highPass2}};
}

void DynamicsEngine::CrossoverFilter::processOutputs(std::span<float* const> /*out*/, int numSamples,
                                                     wave::Trigger /*trigger*/) {
    const bool filtered = processing.get() == Processing::filters;
    // Only the selected source is pulled here, so the low-passes stand idle while the mixer
    // supplies the band.
    deliver(lowBand, filtered ? lowPass2.pullBlock(numSamples) : subtractMixer.pullBlock(numSamples));
    deliver(highBand, highPass2.pullBlock(numSamples));
}
