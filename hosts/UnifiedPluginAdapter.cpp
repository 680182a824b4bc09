/*
 * Connects the model and the processor by direct calls. createPlugin builds both and copies the
 * first state across. Later changes reach the processor through copyControllerMap and
 * syncParameters, display data comes back through a shared stream, and what the processor reports
 * goes on to the model or the host. The copies and the stream are used under the lock, which MIDI
 * messages bypass.
 */
#include "hosts/UnifiedPluginAdapter.h"

#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "product/NoctaPlugin.h"
#include "product/NoctaProcessor.h"

UnifiedPluginAdapter::UnifiedPluginAdapter() = default;

// Defined here, where both halves are complete types. The model is declared last and so is
// destroyed first.
UnifiedPluginAdapter::~UnifiedPluginAdapter() = default;

void UnifiedPluginAdapter::createPlugin(int numChannels) {
    plugin_ = std::make_unique<NoctaPlugin>(numChannels);
    // The count is taken from the model, so that both halves agree on it.
    processor_ = std::make_unique<NoctaProcessor>(plugin_->getNumChannels());
    plugin_->setAdapter(this);
    processor_->setProcessorAdapter(this);

    processor_->setSampleRate(plugin_->getSampleRate());
    copyControllerMap();
    syncParameters(false);
}

void UnifiedPluginAdapter::copyControllerMap() {
    const ScopedLock hold(*lock);
    const ControllerMapping& shared = plugin_->getControllerMap();
    for (int controller = 0; controller < ControllerMapping::numControllers; ++controller)
        processor_->getControllerMap().setEntry(controller, shared.getEntry(controller));
}

void UnifiedPluginAdapter::syncParameters(bool jump) {
    const ScopedLock hold(*lock);
    const ParameterChangeBracket together(*processor_);
    for (const AbstractPluginParameter* parameter : plugin_->getParameters())
        processor_->getParameter(parameter->getIndex()).setValue(parameter->getValue(), ChangeFlags::fromHost);
    if (jump)
        processor_->markDiscontinuity();
}

void UnifiedPluginAdapter::sendMidiMessage(const MidiEvent& message) {
    // This may be the audio thread, and the processor's queue needs no lock.
    processor_->queueMidiEvent(message);
}

void UnifiedPluginAdapter::parameterChanged(int index, bool presetLoaded) {
    if (index != GenericPlugin::allParameters) {
        automateHostParameter(index, plugin_->getParameter(index).getValue());
        return;
    }

    // The lock is free again when this returns, before the loop below calls the host.
    syncParameters(presetLoaded);
    for (const AbstractPluginParameter* parameter : plugin_->getParameters())
        automateHostParameter(parameter->getIndex(), parameter->getValue());
}

void UnifiedPluginAdapter::exchangeRealTimeData() {
    const ScopedLock hold(*lock);
    BinaryDataWriter writer(exchangeStream);
    BinaryDataReader reader(exchangeStream);

    rewindExchangeStream();
    plugin_->writeLevelResetRequests(writer);
    processor_->readLevelResetRequests(reader);

    rewindExchangeStream();
    processor_->writeDisplayData(writer);
    plugin_->handleProcessorData(reader);
}

void UnifiedPluginAdapter::rewindExchangeStream() {
    // The flags are cleared first, since a stream that has failed ignores the seeks. Bytes of a
    // longer earlier trip remain behind the new ones, so a reader must take just as much as was
    // written.
    exchangeStream.clear();
    exchangeStream.seekp(0);
    exchangeStream.seekg(0);
}

void UnifiedPluginAdapter::programChange(int bank, int program) {
    plugin_->requestProgramChange(bank, program);
}

void UnifiedPluginAdapter::processorEvent(int code) {
    plugin_->postToListener(GenericPlugin::ListenerEvent::midiReceived, code);
}

void UnifiedPluginAdapter::processorLatencyChanged() {
    plugin_->processorLatencyChanged();
}

void UnifiedPluginAdapter::processorParameterChanged(int index) {
    automateHostParameter(index, processor_->getParameter(index).getValue());
}
