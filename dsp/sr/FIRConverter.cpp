/*
 * Changes the rate with one or two FIR stages whose taps come from the shared style. `reconfigure`
 * sizes both stages for the largest block. `process` then asks for the factor, runs the sharp
 * stage next to the base rate, and adds the half-band on the high-rate side when the factor is
 * above 2. Below 2 it returns false with `out` unwritten, so the caller has to look at the result.
 */
#include "dsp/sr/FIRConverter.h"

#include "dsp/wave/Environment.h"

#include <utility>

namespace sr {

FIRConverter::FIRConverter(ConverterStyle& style, Direction direction)
    : ConverterBase(style.environment()), style(style), direction(direction) {
    reconfigure();
}

void FIRConverter::reconfigure() {
    using enum ConverterStyle::Design;
    // This comes first because both stages copy their taps from the designs below.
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
    // Without the factor, the next `followFactor` could see a change and clear the histories just
    // copied.
    lastFactor = other.lastFactor;
    sharp.copyStateFrom(other.sharp);
    halfband.copyStateFrom(other.halfband);
}

void FIRConverter::forgetSignal() {
    sharp.clear();
    halfband.clear();
}

int FIRConverter::followFactor() {
    const int factor = style.currentFactor();
    // `lastFactor` starts at 0, so the first block with a non-zero factor clears the stages too.
    if (std::exchange(lastFactor, factor) != factor)
        forgetSignal();
    return factor;
}

Decimator::Decimator(ConverterStyle& style)
    : FIRConverter(style, Direction::down), work(2 * environment().maxBlockSize()) {}

bool Decimator::process(const float* in, float* out, int numSamples) {
    const int factor = followFactor();
    if (factor < 2)
        return false;
    if (factor > 2) {
        halfbandStage().decimate(in, work.data(), 2 * numSamples);
        in = work.data();
    }
    // `in` is at twice the base rate on both paths: the caller's buffer at 2x, `work` above that.
    sharpStage().decimate(in, out, numSamples);
    return true;
}

bool Interpolator::process(const float* in, float* out, int numSamples) {
    const int factor = followFactor();
    if (factor < 2)
        return false;
    if (factor == 2) {
        sharpStage().interpolate(in, out, numSamples);
        return true;
    }
    // The first doubling goes straight into the history of the second.
    sharpStage().interpolate(in, halfbandStage().inputToInterpolate(2 * numSamples), numSamples);
    halfbandStage().interpolateWritten(out, 2 * numSamples);
    return true;
}

} // namespace sr
