// How the controller passes the model's changes on, as edits to the host and as messages to the component.

#include "hosts/vst3/controller/Vst3PluginController.h"

#include "core/math/Rounding.h"
#include "core/platform/Desktop.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/model/PresetInfo.h"
#include "hosts/HostParameterMap.h"
#include "hosts/SampleRates.h"
#include "hosts/vst3/exchange/HiddenParameters.h"
#include "hosts/vst3/exchange/Messages.h"
#include "product/NoctaPlugin.h"

using namespace Steinberg;

// Edits

tresult Vst3PluginController::beginEdit(Vst::ParamID id) {
    // A first use of an id starts at depth 0. For begin, begin, end, end the depths run 1, 2, 1,
    // 0, and only the first and last calls reach the host.
    return ++gestureDepths[id] == 1 ? EditController::beginEdit(id) : kResultOk;
}

tresult Vst3PluginController::endEdit(Vst::ParamID id) {
    int& depth = gestureDepths[id];
    // An end without a begin is refused. A negative depth would make the next begin count up to 0
    // and go unreported.
    if (depth == 0)
        return kResultFalse;
    return --depth == 0 ? EditController::endEdit(id) : kResultOk;
}

void Vst3PluginController::reportEdit(Vst::ParamID id, float value) {
    // `performEdit` tells only the host's handler, so the SDK's parameter object is brought up to
    // date first.
    showValue(id, value);
    beginEdit(id);
    performEdit(id, value);
    endEdit(id);
}

void Vst3PluginController::performHostEdit(int index, float value) {
    // One model parameter may stand behind several host entries. Each gets its own value and its
    // own report.
    hostMap->forEachHostValue(index, value, [&](int hostIndex, float hostValue) {
        hostMap->setValue(hostIndex, hostValue);
        reportEdit(static_cast<Vst::ParamID>(hostIndex), hostValue);
    });
}

void Vst3PluginController::parameterChanged(int index, bool presetLoaded) {
    if (index != GenericPlugin::allParameters) {
        performHostEdit(index, plugin->getParameter(index).getValue());
        return;
    }

    // After a bulk change only the entries that the map finds changed are reported. They are
    // collected first, so whatever a host calls back during an edit does not run inside that
    // comparison.
    std::vector<int> changed;
    hostMap->collectChanges(&changed);
    for (const int hostIndex : changed)
        reportEdit(static_cast<Vst::ParamID>(hostIndex), hostMap->getCachedValue(hostIndex));
    if (presetLoaded && componentHandler)
        markStateChanged();
}

void Vst3PluginController::markStateChanged() {
    // An edit of a hidden parameter gives the host something to notice even when the loaded preset
    // moved none of its own parameters.
    constexpr Vst::ParamID id = idOf(HiddenParameter::stateMark);
    reportEdit(id, nextStateMark(static_cast<float>(getParamNormalized(id))));
}

// To the component

tresult Vst3PluginController::connect(IConnectionPoint* peer) {
    // Everything sent below is read from the model.
    if (!plugin)
        return kNotInitialized;

    return guarded([&] {
        // The base class stores the peer, without which no message can leave, so it goes first.
        const tresult result = EditController::connect(peer);
        if (result == kResultOk) {
            // Hosts also connect on worker threads, where a posted errand would wait for ever.
            if ((plugin->isUserInterfaceThread() && plugin->hasEventQueue()) || threadHasVisibleWindow())
                relay.moveToThisThread();
            else
                relay.runInPlaceUntilMoved();
            // These go out directly, not through the relay, so the component has them before
            // `connect` returns.
            sendDefaultParameterState();
            sendPresetName();
            sendControllerMapping();
            sendIntMessage(*this, messageId::processStateRequest, 0);
        }
        return result;
    });
}

tresult Vst3PluginController::disconnect(IConnectionPoint* peer) {
    // Another instance holds this while it sends a change of the map through this one's connection.
    const ScopedLock hold(plugin ? &plugin->getControllerMap().getLock() : nullptr);
    // The base class forgets the peer under the lock, so a send in progress on another thread ends
    // before the connection goes.
    return EditController::disconnect(peer);
}

void Vst3PluginController::controllerMapChanged() {
    // Only the errand's code is passed on. The message is written when the errand runs, and so
    // carries the map as it is then.
    request(Errand::controllerMap);
}

void Vst3PluginController::latencyChanged() {
    request(Errand::latency);
}

void Vst3PluginController::sendMidiMessage(const MidiEvent& message) {
    // An errand carries a single integer, so the whole MIDI message is packed into it.
    request(Errand::midi, packMidiMessage(message));
}

void Vst3PluginController::presetNameChanged() {
    request(Errand::presetName);
    setDirty(true);
}

void Vst3PluginController::exchangeRealTimeData() {
    // The first caller finds false and posts; later ones find true and leave. If the relay
    // refuses, the flag must be cleared here, as no errand will run to do it.
    if (!exchangeRequested.exchange(true) && !request(Errand::realTimeData))
        exchangeRequested = false;
}

void Vst3PluginController::runErrand(Errand errand, std::int64_t data) {
    switch (errand) {
    case Errand::controllerMap:
        sendControllerMapping();
        break;
    case Errand::latency:
        sendIntMessage(*this, messageId::latencyChange, plugin->getLatency());
        break;
    case Errand::midi:
        sendIntMessage(*this, messageId::midiMessage, data);
        break;
    case Errand::presetName:
        sendPresetName();
        break;
    case Errand::realTimeData:
        // Cleared before the request is written, so that a frame asked for meanwhile posts a new
        // errand and is not lost.
        exchangeRequested = false;
        sendBinaryMessage(*this, messageId::realTimeRequest, writeRealTimeRequest(*plugin));
        break;
    }
}

void Vst3PluginController::sendDefaultParameterState() {
    sendBinaryMessage(*this, messageId::defaultParameterState, writeDefaultParameterState(plugin->getParameters()));
}

void Vst3PluginController::sendPresetName() {
    sendBinaryMessage(*this, messageId::presetName, plugin->getPresetInfo().getName());
}

void Vst3PluginController::sendControllerMapping() {
    sendBinaryMessage(*this, messageId::controllerMapping, writeControllerMapping(plugin->getControllerMap()));
}

// From the component

tresult Vst3PluginController::notify(Vst::IMessage* message) {
    // Without a model there is nothing to update, and the base class answers a null message
    // itself.
    if (!message || !plugin)
        return EditController::notify(message);

    return guarded([&]() -> tresult {
        // Real-time data is consumed here if it has bytes. Other messages may update the model and
        // still go on to the base class.
        if (getMessageId(*message) != messageId::realTimeData) {
            takeProcessState(*message);
        } else if (const std::optional<std::string_view> bytes = getMessageBinary(*message)) {
            readRealTimeData(*bytes, *plugin);
            return kResultOk;
        }
        return EditController::notify(message);
    });
}

void Vst3PluginController::takeProcessorEvent(int code) {
    // Any code but the latency event is handed to the model's listener as MIDI.
    if (code != latencyChangedEvent)
        plugin->postToListener(GenericPlugin::ListenerEvent::midiReceived, code);
    else if (componentHandler)
        componentHandler->restartComponent(Vst::kLatencyChanged);
}

void Vst3PluginController::takeProcessState(Vst::IMessage& message) {
    const std::string_view id = getMessageId(message);
    const std::optional<std::int64_t> number = getMessageInt(message);
    // A missing number or an unusable rate fails this test, and as the id matches no later branch,
    // the message changes nothing.
    if (id == messageId::sampleRate && number && isUsableSampleRate(static_cast<double>(*number)))
        plugin->setSampleRate(static_cast<float>(*number));
    else if (id == messageId::numChannels && number)
        plugin->setChannelCount(truncateToInt(static_cast<double>(*number)));
    else if (id == messageId::latencyApplied && componentHandler)
        componentHandler->restartComponent(Vst::kLatencyChanged);
}
