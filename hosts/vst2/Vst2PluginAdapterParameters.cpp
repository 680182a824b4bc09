// The effect's parameters and its program, in both directions.

#include "hosts/vst2/Vst2PluginAdapter.h"

#include "core/object/ScopeExit.h"
#include "framework/model/PresetInfo.h"
#include "product/NoctaPlugin.h"
#include "product/NoctaProcessor.h"

#include <algorithm>
#include <utility>

namespace {

/// All that some hosts keep of a program's name, and hand back.
constexpr int keptNameLength = 8;

} // namespace

void Vst2PluginAdapter::setParameter(int hostIndex, float hostValue) {
    // Only the user-interface thread sends, and the host echoes on the sending thread; automation from any other
    // thread meanwhile is the host's own, and the count is not that thread's to read.
    const bool isEcho = plugin().isUserInterfaceThread() && sendingCount > 0;
    if (isEcho || !parameterMap_->contains(hostIndex))
        return;
    parameterMap_->setValue(hostIndex, hostValue);
    setByHost[static_cast<std::size_t>(hostIndex)] = true;
}

bool Vst2PluginAdapter::canParameterBeAutomated(int hostIndex) const {
    const AbstractPluginParameter* parameter = parameterMap_->findParameter(hostIndex);
    return parameter && parameter->isAutomatable();
}

bool Vst2PluginAdapter::string2parameter(int hostIndex, std::string_view text) {
    const std::optional<float> hostValue = parameterMap_->parseText(hostIndex, text);
    if (hostValue)
        setParameter(hostIndex, *hostValue);
    return hostValue.has_value();
}

std::string Vst2PluginAdapter::getProgramName() const {
    return plugin().getPresetInfo().getName();
}

void Vst2PluginAdapter::setProgramName(const std::string& name) {
    plugin().setPresetName(name, keptNameLength);
}

void Vst2PluginAdapter::beginSetProgram() {
    std::fill(setByHost.begin(), setByHost.end(), false);
    settingProgram = true;
}

void Vst2PluginAdapter::endSetProgram() {
    // Hosts also put this bracket around merely selecting the program, which must not wipe the user's settings.
    if (!settingProgram.exchange(false) || std::find(setByHost.begin(), setByHost.end(), true) == setByHost.end())
        return;

    for (int hostIndex = 0; hostIndex < parameterMap_->size(); ++hostIndex) {
        if (!setByHost[static_cast<std::size_t>(hostIndex)])
            parameterMap_->setValue(hostIndex, parameterMap_->getResetValue(hostIndex));
    }
}

void Vst2PluginAdapter::automateHostParameter(int index, float value) {
    // Past `setParameter`: a change of the plug-in's own is no part of a program that the host restores.
    parameterMap_->forEachHostValue(index, value, [this](int hostIndex, float hostValue) {
        parameterMap_->setValue(hostIndex, hostValue);
        host_.automate(hostIndex, hostValue);
    });
}

void Vst2PluginAdapter::latencyChanged() {
    // The host compensates the latency of the sound, which the processor reaches once the sound before has faded out,
    // and tells of then. A model without a message loop hears nothing from the audio thread, and takes its own
    // settings' latency at once.
    const int frames = plugin().hasEventQueue() ? processor().getLatency() : plugin().getLatency();
    if (std::exchange(descriptor_.initialDelay, frames) != frames)
        host_.ioChanged();
}

void Vst2PluginAdapter::parameterChanged(int index, bool presetLoaded) {
    if (index != GenericPlugin::allParameters) {
        UnifiedPluginAdapter::parameterChanged(index, presetLoaded);
        return;
    }

    if (quirks.needsEachChange && plugin().isUserInterfaceThread()) {
        sendEachChange();
    } else {
        parameterMap_->collectChanges();
        updateDisplay();
    }
    syncParameters(presetLoaded);
}

void Vst2PluginAdapter::updateDisplay() const {
    if (plugin().isUserInterfaceThread())
        host_.updateDisplay();
}

void Vst2PluginAdapter::sendEachChange() {
    std::vector<int> changed;
    parameterMap_->collectChanges(&changed);

    // A host that sets each value back would hand the processor the new state piece by piece.
    ++sendingCount;
    const ScopeExit sent([this] { --sendingCount; });
    for (const int hostIndex : changed)
        host_.automate(hostIndex, parameterMap_->getCachedValue(hostIndex));
}
