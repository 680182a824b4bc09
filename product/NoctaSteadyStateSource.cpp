#include "product/NoctaSteadyStateSource.h"

#include "dynamics/Processor.h"
#include "dynamics/modules/Detector.h"

#include <algorithm>
#include <array>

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
    using PerCapacitor = std::array<float, 4>;
    const float first = firstDetector.steadyStateOutput();

    switch (style) {
    case ExpanderStyle::classic:
        return PerCapacitor{0.0f, classicHeadroomDb - first, std::min(classicHeadroomDb - first, 0.0f), 0.0f}[index];
    case ExpanderStyle::clean:
        return PerCapacitor{0.0f, cleanBoost * first, std::min(cleanBoost * first, 1.0f), first}[index];
    case ExpanderStyle::vocal: {
        const float difference = first - secondDetector.steadyStateOutput();
        return PerCapacitor{difference, difference, 0.0f, 0.0f}[index];
    }
    case ExpanderStyle::guitar:
        return PerCapacitor{0.0f, 0.0f, -first, 0.0f}[index];
    case ExpanderStyle::upward:
        return 1.0f; // a factor
    case ExpanderStyle::ducking:
        break; // a level, or a reduction in dB
    }
    return 0.0f;
}
