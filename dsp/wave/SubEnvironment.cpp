/*
 * Ties an oversampled environment to its parent, scaling block lengths and rate by the factor. The
 * maximum block size covers the highest factor from the start, so a parent limit of 512 samples
 * gives 2048.
 */
#include "dsp/wave/SubEnvironment.h"

#include <algorithm>
#include <bit>

namespace wave {

SubEnvironment::SubEnvironment(Environment& parent) : Environment(maxFactor * parent.maxBlockSize()), parent_(parent) {
    parent.addSubEnvironment(*this);
    setSampleRate(parent.sampleRate());
}

SubEnvironment::~SubEnvironment() {
    std::erase(parent_.subEnvironments, this);
}

bool SubEnvironment::setFactor(int factor) {
    if (factor < 1 || factor > maxFactor || !std::has_single_bit(static_cast<unsigned>(factor)))
        return false;
    // The converters between the two environments relay at factor 1.
    if (factor != factor_) {
        parent_.endShortcuts();
        endShortcuts();
    }
    factor_ = factor;
    setSampleRate(static_cast<float>(factor_) * parent_.sampleRate());
    return true;
}

int SubEnvironment::rateHeadroom() const {
    // The quotient rounds up to how far the factor can still rise: 4 at factor 1, 2 at factor 2, 1
    // at factor 4.
    return (maxFactor + factor_ - 1) / factor_ * parent_.rateHeadroom();
}

void SubEnvironment::process(int numSamples, ProcessMode mode) {
    Environment::process(numSamples * factor_, mode);
}

} // namespace wave
