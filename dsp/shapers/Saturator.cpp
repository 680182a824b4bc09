/*
 * Runs a clipper inside a small graph of its own, which turns a drive of -36 to 36 dB into the 0
 * to 1 that the clipper expects. The forwarded drive has 36 added by `sum` and is then multiplied
 * by 1/72 in `scaler`. Pulling the clipper sets all of this going, so `process` does nothing else.
 * The styles are all built along with the graph, and changing the curve only re-points the
 * clipper.
 */
#include "dsp/shapers/Saturator.h"

#include "dsp/mixing/StaticMixer.h"
#include "dsp/mixing/VolumeFilter.h"
#include "dsp/shapers/FunctionTableClipper.h"
#include "dsp/smoothing/FloatParameterForwarder.h"
#include "dsp/sr/IIRConverterStyle.h"
#include "dsp/wave/Forwarder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr float maxDriveDb = 36.0f;

/// By transfer function: added to the drive, since some curves bend much sooner than others.
constexpr std::array<float, WaveShaper::transferFunctionCount> trimsDb{-3, 6, -8, 0, 0, 0, 0, -6, 0, 0, 0, -20, 0, 0};

} // namespace

/// The clipper, and the nodes that turn the drive in dB into its drive from 0 to 1.
struct Saturator::Graph {
    explicit Graph(Saturator& owner)
        : oversampling(owner.environment(), 1), clipper(oversampling), inputForwarder(owner.environment(), owner.input),
          driveForwarder(owner.drive), driveOffset(owner.environment(), maxDriveDb), sum(owner.environment()),
          scaler(owner.environment()) {
        sum.inputs = {{1.0f, &driveForwarder}, {1.0f, &driveOffset}};
        scaler.input = &sum;
        // A drive of 0 dB becomes (0 + 36) / 72 = 0.5, the middle of the tables.
        scaler.gain.parameter().setValue(1.0f / (2.0f * maxDriveDb), 0.0f);
        clipper.input = &inputForwarder;
        clipper.drive.source = &scaler;

        styles.reserve(trimsDb.size());
        for (const float trimDb : trimsDb) {
            // The number of styles so far is the next function's value, so `trimsDb` must keep the
            // order of the enumeration.
            const auto function = static_cast<WaveShaper::TransferFunction>(styles.size());
            // A trim of 6 gives -30 to 42 dB, so a drive of 0 dB reaches the shaper as 6 dB.
            styles.emplace_back(function, trimDb - maxDriveDb, trimDb + maxDriveDb);
        }
    }

    // Declared before the clipper, which keeps a reference to it, and so destroyed after it.
    sr::IIRConverterStyle oversampling;
    FunctionTableClipper clipper;
    wave::InputForwarder inputForwarder;
    FloatParameterBusForwarder driveForwarder;
    FloatParameterSource driveOffset;
    StaticMixer sum;
    VolumeFilter scaler;
    std::vector<FunctionTableClipper::Style> styles;
};

Saturator::Saturator(wave::Environment& environment)
    : Filter(environment, wave::OwnBuffer::no), drive(environment, 0.0f, -maxDriveDb, maxDriveDb),
      graph(std::make_unique<Graph>(*this)) {
    // The clipper starts without a style, and would pass its input unshaped.
    selectStyle();
}

// Defined here because deleting `graph` needs the complete `Graph`.
Saturator::~Saturator() = default;

void Saturator::propertyChanged(AbstractProperty& /*property*/) {
    selectStyle();
}

void Saturator::selectStyle() {
    const auto index = static_cast<std::size_t>(transferFunction.get());
    graph->clipper.style = &graph->styles[std::min(index, graph->styles.size() - 1)];
}

void Saturator::process(const wave::Block& /*in*/, float* /*out*/, int numSamples, wave::Trigger /*trigger*/) {
    deliver(graph->clipper.pullBlock(numSamples));
}
