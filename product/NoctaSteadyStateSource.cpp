#include "product/NoctaSteadyStateSource.h"

#include "dynamics/Processor.h"
#include "dynamics/modules/Detector.h"

#include <algorithm>

namespace {

// These follow the wiring in resources/algorithms/.
constexpr float classicHeadroomDb = 8.0f; // Constant 1, from which Classic takes the detector's reduction
constexpr float cleanBoost = 1.659f;      // Constant 1 times the level of its slot into Operator 4

} // namespace

NoctaProcessor::NoctaSteadyStateSource::NoctaSteadyStateSource(int capacitorIndex, const ExpanderStyle& style,
                                                               const DynamicsEngine::Processor& channel)
    : index(static_cast<std::size_t>(capacitorIndex)), style(style), firstDetector(channel.detector(0)),
      secondDetector(channel.detector(1)) {}

float NoctaProcessor::NoctaSteadyStateSource::getSteadyStateGain() {
    // Only this capacitor's figure is worked out, since the capacitor may ask in any block.
    const float first = firstDetector.steadyStateOutput();
    switch (style) {
    case ExpanderStyle::classic:
        if (index == 1)
            return classicHeadroomDb - first;
        return index == 2 ? std::min(classicHeadroomDb - first, 0.0f) : 0.0f;
    case ExpanderStyle::clean:
        if (index == 1)
            return cleanBoost * first;
        if (index == 2)
            return std::min(cleanBoost * first, 1.0f);
        return index == 3 ? first : 0.0f;
    case ExpanderStyle::vocal:
        return index < 2 ? first - secondDetector.steadyStateOutput() : 0.0f;
    case ExpanderStyle::guitar:
        return index == 2 ? -first : 0.0f;
    case ExpanderStyle::upward:
        return 1.0f; // a factor
    case ExpanderStyle::ducking:
        break; // a level, or a reduction in dB
    }
    return 0.0f;
}
