#include "dsp/wave/SubEnvironment.h"

#include <algorithm>

namespace wave {

SubEnvironment::SubEnvironment(Environment& parent) : Environment(maxFactor * parent.maxBlockSize()), parent_(parent) {
    parent.addSubEnvironment(*this);
    setSampleRate(parent.sampleRate());
}

SubEnvironment::~SubEnvironment() {
    std::erase(parent_.subEnvironments, this);
}

void SubEnvironment::setFactor(int factor) {
    const int clamped = std::clamp(factor, 1, maxFactor);
    // The converters between the two environments relay at factor 1.
    if (clamped != factor_) {
        parent_.endShortcuts();
        endShortcuts();
    }
    factor_ = clamped;
    setSampleRate(static_cast<float>(factor_) * parent_.sampleRate());
}

int SubEnvironment::rateHeadroom() const {
    return (maxFactor + factor_ - 1) / factor_ * parent_.rateHeadroom();
}

void SubEnvironment::process(int numSamples, ProcessMode mode) {
    Environment::process(numSamples * factor_, mode);
}

} // namespace wave
