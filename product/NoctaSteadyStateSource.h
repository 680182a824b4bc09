#pragma once

#include "dynamics/modules/Capacitor.h"
#include "product/NoctaProcessor.h"

class Detector;

/// Tells one envelope of the playing style where silence would have left it, so that after a reset the gate starts
/// closed instead of closing audibly.
class NoctaProcessor::NoctaSteadyStateSource final : public Capacitor::SteadyStateSource {
public:
    /// `channel` is the one that the capacitor belongs to. Only its detectors are sure to have run before the capacitor
    /// asks: another channel's may not be heard, and still hold the figures of the style before.
    NoctaSteadyStateSource(int capacitorIndex, const ExpanderStyle& style, const DynamicsEngine::Processor& channel);

    float getSteadyStateGain() override;

private:
    std::size_t index;
    const ExpanderStyle& style;
    // Looked up once, since the capacitor may ask in any block.
    const Detector& firstDetector;
    const Detector& secondDetector;
};
