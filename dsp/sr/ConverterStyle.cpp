/*
 * Holds the filter designs that a style's converters share, and settles which factor they run at.
 * Designs are built on demand and kept until the sample rate changes or the defaults are restored.
 */
#include "dsp/sr/ConverterStyle.h"

#include "dsp/sr/FIRConverter.h"
#include "dsp/wave/SubEnvironment.h"

#include <cfloat>
#include <cmath>

namespace sr {

ConverterStyle::ConverterStyle(wave::SubEnvironment& subEnvironment)
    : ConverterStyleBase(subEnvironment.parent()), linked(&subEnvironment) {}

ConverterStyle::ConverterStyle(wave::Environment& environment, int factor)
    : ConverterStyleBase(environment), ownFactor(factor) {}

void ConverterStyle::setDefaults() {
    attenuationDb = defaultAttenuationDb;
    passbandHz = defaultPassbandHz;
    designs = {};
    // Zero forces the next updateDesigns() to build again, even at an unchanged rate.
    designedRate = 0.0f;
}

void ConverterStyle::updateDesigns() {
    const float rate = environment().sampleRate();
    if (designedRate > 0.0f && std::abs(rate - designedRate) <= FLT_EPSILON)
        return;
    designedRate = rate;

    const FIRDesign halfband = designKaiserLowpass(attenuationDb, 2, halfbandTransition);
    const FIRDesign sharp = designKaiserLowpass(attenuationDb, 2, sharpTransition(rate, passbandHz));
    // The order must match the Design enumerators, which index this array: sharp first, then
    // halfband.
    designs = {makePolyphase(2, sharp), makePolyphase(2, halfband)};
}

std::unique_ptr<ConverterBase> ConverterStyle::createDecimator() {
    return std::make_unique<Decimator>(*this);
}

std::unique_ptr<ConverterBase> ConverterStyle::createInterpolator() {
    return std::make_unique<Interpolator>(*this);
}

int ConverterStyle::latency(int factor) const {
    return firLatency(factor, environment().sampleRate(), attenuationDb, passbandHz);
}

int ConverterStyle::currentFactor() {
    // A linked sub-environment is asked on each call, so its changes of factor show at once.
    // Anything below 2, zero included, becomes 1.
    const int requested = linked ? linked->factor() : ownFactor;
    return requested >= 4 ? 4 : (requested >= 2 ? 2 : 1);
}

} // namespace sr
