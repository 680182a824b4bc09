#include "dsp/sr/FIRConverter.h"

#include "dsp/wave/Environment.h"

#include <utility>

namespace sr {

FIRConverter::FIRConverter(ConverterStyle& style, Direction direction)
    : ConverterBase(style.environment()), style(style), direction(direction), work(2 * environment().maxBlockSize()) {
    reconfigure();
}

void FIRConverter::reconfigure() {
    using enum ConverterStyle::Design;
    style.updateDesigns();
    const int block = environment().maxBlockSize();
    if (direction == Direction::up) {
        sharp.configureInterpolator(style.design(sharpPolyphase), block);
        halfband.configureInterpolator(style.design(halfbandPolyphase), 2 * block);
    } else {
        halfband.configureDecimator(style.design(halfbandPolyphase), 4 * block);
        sharp.configureDecimator(style.design(sharpPolyphase), 2 * block);
    }
}

bool FIRConverter::hasSameStateAs(const FIRConverter& other) const {
    return lastFactor == other.lastFactor && sharp.hasSameStateAs(other.sharp) &&
           halfband.hasSameStateAs(other.halfband);
}

void FIRConverter::copyStateFrom(const FIRConverter& other) {
    lastFactor = other.lastFactor;
    sharp.copyStateFrom(other.sharp);
    halfband.copyStateFrom(other.halfband);
}

int FIRConverter::followFactor() {
    const int factor = style.currentFactor();
    if (std::exchange(lastFactor, factor) != factor) {
        sharp.clear();
        halfband.clear();
    }
    return factor;
}

bool Decimator::process(const float* in, float* out, int numSamples) {
    const int factor = followFactor();
    if (factor < 2)
        return false;
    if (factor > 2) {
        halfbandStage().decimate(in, workBuffer(), 2 * numSamples);
        in = workBuffer();
    }
    sharpStage().decimate(in, out, numSamples);
    return true;
}

bool Interpolator::process(const float* in, float* out, int numSamples) {
    const int factor = followFactor();
    if (factor < 2)
        return false;
    sharpStage().interpolate(in, factor > 2 ? workBuffer() : out, numSamples);
    if (factor > 2)
        halfbandStage().interpolate(workBuffer(), out, 2 * numSamples);
    return true;
}

} // namespace sr
