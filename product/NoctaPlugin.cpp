/*
 * Implements the gate's model: it sets up the parameters, computes the transfer curve for displays
 * and keeps the reported latency current. The curve is worked out from the controls alone, on each
 * call. A parameter change reaches updateLatency only if affectsLatency says that it matters.
 */
#include "product/NoctaPlugin.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Caps the slope of the curve, which a ratio of 51:1 reaches; the engine's ratio is unaffected.
constexpr float steepestDrawnSlope = 50.0f;

} // namespace

float NoctaPlugin::NoctaTransformSource::getThresholdLevel() const {
    return (plugin.isUpward() ? plugin.upwardThreshold : plugin.threshold).getInnerValue();
}

float NoctaPlugin::NoctaTransformSource::transform(float inputDb) const {
    const ExpanderStyle current = plugin.style.getRawValue();
    const bool upward = current == ExpanderStyle::upward;
    const bool ducking = current == ExpanderStyle::ducking;
    const float slope = upward ? plugin.upwardRatio.getInnerValue() - 1.0f
                               : std::min(plugin.ratio.getInnerValue() - 1.0f, steepestDrawnSlope);
    const float kneeDb = plugin.knee.getInnerValue();
    const float halfKneeDb = kneeDb / 2;

    // The knee begins at the threshold, except in the Upward style, where it is centred on it.
    const float kneeShiftDb = upward ? 0.0f : ducking ? halfKneeDb : -halfKneeDb;
    const float cornerDb = snapLevel(getThresholdLevel() + kneeShiftDb);

    // Depth is how far the level lies inside the region that is changed; negative means outside
    // it.
    float depthDb = upward || ducking ? inputDb - cornerDb : cornerDb - inputDb;
    if (kneeDb > FLT_EPSILON && std::abs(depthDb) <= halfKneeDb) {
        const float position = (depthDb + halfKneeDb) / kneeDb;
        // A parabola that meets both straight parts. In Classic with a threshold of -18 dB and a
        // 10 dB knee, the corner is -23 dB; an input there has position 0.5 and depth 1.25 dB.
        depthDb = position * position * halfKneeDb;
    }

    const float unlimitedDb = depthDb * slope;
    const float amountDb = unlimitedDb >= 0.0f ? std::min(unlimitedDb, plugin.range.getInnerValue()) : 0.0f;
    return upward ? inputDb + amountDb : inputDb - amountDb;
}

NoctaPlugin::NoctaPlugin(int numChannels)
    : GenericPlugin(numChannels), NoctaParameters(static_cast<GenericPluginBase&>(*this)) {
    // setUp reports defaults to the owner, so initialize comes first.
    initialize(productName);
    setUp();
    if (numChannels == 1)
        leftSideChainLevel.setName("Side Chain Level");
    addInterfaceParameter(showDisplay);
    updateLatency();
    loadDefaultPreset();
}

NoctaPlugin::~NoctaPlugin() {
    shutDown();
}

bool NoctaPlugin::getDisplayData(DisplayDataKind kind, std::span<const float> input, std::span<float> output) const {
    if (kind != DisplayDataKind::transferCurve)
        return false;
    // Stops at the shorter span; further outputs keep their contents.
    for (std::size_t i = 0; i < std::min(input.size(), output.size()); ++i)
        output[i] = transformSource.transform(input[i]);
    return true;
}

void NoctaPlugin::createSharedObjects(const std::string& name) {
    GenericPlugin::createSharedObjects(name);
    setPresetVersion(presetFormatVersion);
}

void NoctaPlugin::onParameterChanged(int index) {
    if (affectsLatency(index))
        updateLatency();
}

void NoctaPlugin::updateLatency() {
    // The rate is read again on each pass, so a change meanwhile is noticed.
    publishLatency([this] { return getSampleRate(); }, [this](int frames) { setLatency(frames); });
}
